#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

struct _xmlNode;
struct _xmlDoc;

// A read-only XML tree over libxml2: parse a document, walk elements and text by position, read
// names, attributes, string values and source lines, and search by XPath. Nodes keep their
// document alive. A document and its nodes belong to one thread at a time.
namespace platform::xml {

// The domain and code of a document that cannot be read (empty or not well-formed).
inline constexpr const char* kErrorDomain = "CXMLErrorDomain";
inline constexpr long kErrorNotWellFormed = 1;

// Where and why a text is not well-formed, as the parser tells it; line 0 when it names none.
struct SyntaxError {
    long line = 0;
    std::string message;
};

// `text` with the characters that XML gives a meaning (& < > ") written as references, fit for
// element text and quoted attribute values. Control characters XML 1.0 cannot carry are left
// out, so that whatever a person typed still makes a well-formed document.
std::string escape(std::string_view text);

enum class NodeKind {
    Element,
    Attribute,
    Text,
    CData,
    Comment,
    ProcessingInstruction,
    Document,
    Other
};

class Document;

class Node {
  public:
    NodeKind kind() const;
    // The local name of an element (without its prefix); "text" for a text node.
    std::string name() const;
    // The attribute of that local name, when the element has one.
    std::optional<std::string> attribute(const std::string& name) const;
    // Every child in document order, text between elements included.
    std::size_t childCount() const;
    std::optional<Node> childAt(std::size_t index) const;
    std::vector<Node> children() const;
    // The concatenated text of the node and all its descendants.
    std::string stringValue() const;
    // The same without the white space (spaces, tabs, line ends) around it.
    std::string trimmedStringValue() const;
    // The line of the source text the node starts on (from 1); 0 when it is not known.
    long line() const;

    // Nodes that match `xpath` with this node as the context. `namespaces` binds prefixes used
    // in the expression. An expression that does not compile gives nothing.
    std::vector<Node> findNodes(const std::string& xpath,
                                const std::map<std::string, std::string>& namespaces = {}) const;
    std::optional<Node> findNode(const std::string& xpath,
                                 const std::map<std::string, std::string>& namespaces = {}) const;

    bool operator==(const Node& other) const { return node_ == other.node_; }

  private:
    friend class Document;
    Node(std::shared_ptr<const Document> document, _xmlNode* node)
        : document_(std::move(document)), node_(node) {}
    std::shared_ptr<const Document> document_;
    _xmlNode* node_;
};

class Document : public std::enable_shared_from_this<Document> {
  public:
    // Parses `text` with the parser's default options (whitespace between elements stays as
    // text nodes; no external resources are fetched, no external entity or DTD is loaded).
    // Nothing, and `error` filled with kErrorDomain / kErrorNotWellFormed, when the text is
    // empty or not well-formed; `syntax` then tells the line and the parser's reason.
    static std::shared_ptr<Document> parse(std::string_view text, Error* error = nullptr,
                                           SyntaxError* syntax = nullptr);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Node root() const;

  private:
    explicit Document(_xmlDoc* document) : document_(document) {}
    _xmlDoc* document_;
};

}  // namespace platform::xml
