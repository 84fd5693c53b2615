/*
 * Wraps libxml2: Document::parse reads text into a tree with network access and console messages
 * off, keeping the decisive syntax error through a per-parse context, and Node walks that tree by
 * children, attributes and XPath. Nodes are built with the Document's shared pointer, and the
 * Document frees the libxml2 tree when destroyed.
 */
#include "platform/xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <climits>
#include <mutex>
#include <string>

namespace platform::xml {

namespace {

void initialiseOnce() {
    static std::once_flag once;
    // xmlInitParser runs once per process, however many threads parse at the same time.
    std::call_once(once, [] { xmlInitParser(); });
}

// libxml2 reports some input problems (encodings) through its generic handler whatever the parse
// options say; a reply we cannot read is reported to the caller instead.
void ignoreGenericError(void*, const char*, ...) {}

void silenceGenericErrors() {
    xmlSetGenericErrorFunc(nullptr, &ignoreGenericError);
}

std::string text(const xmlChar* value) {
    return value ? reinterpret_cast<const char*>(value) : std::string();
}

const xmlChar* chars(const std::string& value) {
    return reinterpret_cast<const xmlChar*>(value.c_str());
}

// Line numbers past 65535 are kept too: track files run to hundreds of thousands of lines.
constexpr int kParseOptions =
    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES;

std::string trimmed(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// The parser's first complaint, preferring the first that stopped it: later ones are often
// only consequences ("premature end of data" after a tag left open), and an earlier error that
// did not stop it (an unknown namespace prefix) is not why the text cannot be read.
struct FirstError {
    SyntaxError error;
    bool fatal = false;
};

void keepFirstError(void* parserContext, xmlErrorPtr error) {
    // parse stores the FirstError's address in the context's _private field, which is how this
    // callback finds it.
    auto* first = static_cast<FirstError*>(static_cast<xmlParserCtxt*>(parserContext)->_private);
    if (error == nullptr || error->level < XML_ERR_ERROR || first->fatal) return;
    const bool fatal = error->level == XML_ERR_FATAL;
    if (!first->error.message.empty() && !fatal) return;
    *first = {{error->line, trimmed(error->message)}, fatal};
}

}  // namespace

std::string escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\t':
            case '\n':
            case '\r':
                escaped += c;
                break;
            default:
                // Control bytes below 0x20 other than tab, newline and carriage return are
                // dropped, since XML 1.0 cannot hold them; bytes of 0x80 and above pass unchanged.
                if (static_cast<unsigned char>(c) >= 0x20) escaped += c;
        }
    }
    return escaped;
}

NodeKind Node::kind() const {
    switch (node_->type) {
        case XML_ELEMENT_NODE:
            return NodeKind::Element;
        case XML_ATTRIBUTE_NODE:
            return NodeKind::Attribute;
        case XML_TEXT_NODE:
            return NodeKind::Text;
        case XML_CDATA_SECTION_NODE:
            return NodeKind::CData;
        case XML_COMMENT_NODE:
            return NodeKind::Comment;
        case XML_PI_NODE:
            return NodeKind::ProcessingInstruction;
        case XML_DOCUMENT_NODE:
            return NodeKind::Document;
        default:
            // Node types without a NodeKind of their own, such as DTD or entity nodes, map to
            // Other.
            return NodeKind::Other;
    }
}

std::string Node::name() const {
    return text(node_->name);
}

std::optional<std::string> Node::attribute(const std::string& name) const {
    if (node_->type != XML_ELEMENT_NODE) return std::nullopt;
    for (xmlAttr* attribute = node_->properties; attribute != nullptr;
         attribute = attribute->next) {
        if (text(attribute->name) != name) continue;
        // The final 1 substitutes entities while joining the attribute's child nodes, so a&amp;b
        // reads as a&b; the first attribute with that unprefixed name wins.
        xmlChar* value = xmlNodeListGetString(node_->doc, attribute->children, 1);
        std::string result = text(value);
        xmlFree(value);
        return result;
    }
    return std::nullopt;
}

std::size_t Node::childCount() const {
    // An attribute's children are the text of its value, not tree children, so attributes report
    // none.
    if (node_->type == XML_ATTRIBUTE_NODE) return 0;
    std::size_t count = 0;
    for (xmlNode* child = node_->children; child != nullptr; child = child->next) ++count;
    return count;
}

std::optional<Node> Node::childAt(std::size_t index) const {
    if (node_->type == XML_ATTRIBUTE_NODE) return std::nullopt;
    xmlNode* child = node_->children;
    // Walks the sibling list, so each lookup takes index steps; an index past the end gives
    // nothing.
    for (; child != nullptr && index > 0; child = child->next) --index;
    if (child == nullptr) return std::nullopt;
    return Node(document_, child);
}

std::vector<Node> Node::children() const {
    std::vector<Node> all;
    if (node_->type == XML_ATTRIBUTE_NODE) return all;
    for (xmlNode* child = node_->children; child != nullptr; child = child->next)
        all.push_back(Node(document_, child));
    return all;
}

std::string Node::stringValue() const {
    // For an element this joins all descendant text, so <a>x<b>y</b></a> gives "xy".
    xmlChar* content = xmlNodeGetContent(node_);
    std::string result = text(content);
    xmlFree(content);
    return result;
}

std::string Node::trimmedStringValue() const {
    const std::string value = stringValue();
    const auto first = value.find_first_not_of(" \t\r\n");
    const auto last = value.find_last_not_of(" \t\r\n");
    // All-whitespace text gives empty; " a b\n" becomes "a b", with inner spaces kept.
    return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
}

long Node::line() const {
    const long line = xmlGetLineNo(node_);
    return line > 0 ? line : 0;
}

std::vector<Node> Node::findNodes(const std::string& xpath,
                                  const std::map<std::string, std::string>& namespaces) const {
    std::vector<Node> found;
    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(
        xmlXPathNewContext(node_->doc), &xmlXPathFreeContext);
    if (!context) return found;
    // Every prefix used in the expression must be registered here; it need not match the prefix
    // the document uses.
    for (const auto& [prefix, uri] : namespaces)
        xmlXPathRegisterNs(context.get(), chars(prefix), chars(uri));
    // A bad expression is the caller's mistake, reported as no match rather than on the console.
    context->error = [](void*, xmlErrorPtr) {};
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> result(
        xmlXPathNodeEval(node_, chars(xpath), context.get()), &xmlXPathFreeObject);
    // An expression that yields a number, string or boolean, or that fails, gives an empty list.
    if (!result || result->type != XPATH_NODESET || result->nodesetval == nullptr) return found;
    for (int i = 0; i < result->nodesetval->nodeNr; ++i)
        found.push_back(Node(document_, result->nodesetval->nodeTab[i]));
    return found;
}

std::optional<Node> Node::findNode(const std::string& xpath,
                                   const std::map<std::string, std::string>& namespaces) const {
    auto found = findNodes(xpath, namespaces);
    if (found.empty()) return std::nullopt;
    return found.front();
}

std::shared_ptr<Document> Document::parse(std::string_view text, Error* error,
                                          SyntaxError* syntax) {
    initialiseOnce();
    silenceGenericErrors();
    xmlDoc* document = nullptr;
    FirstError problem;
    // Empty and oversized input never reaches libxml2, which takes the length as an int.
    if (text.empty()) {
        problem.error.message = "there is no text";
    } else if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        problem.error.message = "the text is too long";
    } else {
        std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(xmlNewParserCtxt(),
                                                                             &xmlFreeParserCtxt);
        if (context) {
            // Links this parse's FirstError to the callback; problem outlives the context, which
            // is freed at the end of this block.
            context->_private = &problem;
            context->sax->serror = &keepFirstError;
            document = xmlCtxtReadMemory(context.get(), text.data(), static_cast<int>(text.size()),
                                         nullptr, nullptr, kParseOptions);
        }
    }
    if (document == nullptr || xmlDocGetRootElement(document) == nullptr) {
        if (document) xmlFreeDoc(document);
        if (error) *error = Error{kErrorDomain, kErrorNotWellFormed, ""};
        if (syntax) {
            *syntax = problem.error;
            // Covers failures with no reported error, such as text that parsed but has no root
            // element.
            if (syntax->message.empty()) syntax->message = "there is no root element";
        }
        return nullptr;
    }
    return std::shared_ptr<Document>(new Document(document));
}

Document::~Document() {
    xmlFreeDoc(document_);
}

Node Document::root() const {
    // Needs the Document to be owned by a shared_ptr, as parse provides; the root is never null,
    // since parse refuses rootless documents.
    return Node(shared_from_this(), xmlDocGetRootElement(document_));
}

}  // namespace platform::xml
