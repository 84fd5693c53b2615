/*
 * Implements quenta ui: it opens a Session, requires a writable store, parses --listen, starts the
 * application delegate and serves the screens through a UiServer on the system run loop until an
 * interrupt stops it. The server's handler routes lifecycle actions to the delegate and all other
 * actions to the shared application, answering with ok and an error text. Each display change of
 * the application is published through the server, and map tiles are served when a shared tile
 * service exists.
 */
#include "cli/ui_command.h"

#include <ostream>

#include "app/quenta_app_delegate.h"
#include "cli/session.h"
#include "cli/store_check.h"
#include "maps/shared_tile_service.h"
#include "maps/tile_route.h"
#include "platform/browser_opener.h"
#include "platform/interrupt_signals.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/ui_server.h"

namespace cli {

namespace {

constexpr const char* kDefaultListen = "127.0.0.1:8080";

// "HOST:PORT" or "[IPV6]:PORT"; none when it is not that.
std::optional<std::pair<std::string, int>> parseListen(const std::string& text) {
    // The last colon splits the host from the port, so an IPv6 host keeps its own colons inside
    // brackets: "[::1]:8080" gives host ::1 and port 8080.
    const auto colon = text.rfind(':');
    // A text with no colon, an empty host part or an empty port is refused.
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
    std::string host = text.substr(0, colon);
    if (host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    int port = 0;
    for (char c : text.substr(colon + 1)) {
        // The check comes before each step, so the number cannot overflow: "70000" reaches 70000
        // and is refused after the loop, and longer strings stop once they pass 65535.
        if (c < '0' || c > '9' || port > 65535) return std::nullopt;
        port = port * 10 + (c - '0');
    }
    // Port 0 passes, so the server picks a free port as the help says; "[]" as the host strips to
    // empty and is refused.
    if (port > 65535 || host.empty()) return std::nullopt;
    return std::make_pair(host, port);
}

// The page tells when it is shown or hidden: the application becomes active or resigns.
bool handleLifecycle(QuentaAppAppDelegate& delegate, const nlohmann::json& action,
                     std::string& error) {
    // A missing state reads as empty and is refused.
    const auto state = action.value("state", std::string());
    if (state == "active") {
        delegate.applicationDidBecomeActive();
    } else if (state == "inactive") {
        delegate.applicationWillResignActive();
    } else {
        error = "a lifecycle action needs the state \"active\" or \"inactive\"";
        return false;
    }
    return true;
}

}  // namespace

Command uiCommand() {
    return Command{
        "ui", "serve Quenta's screens to a browser",
        std::string(
            "usage: quenta ui [options]\n\n"
            "Starts Quenta and serves its screens at http://127.0.0.1:8080/ until stopped "
            "(Ctrl-C).\n"
            "It prints the address, and opens it in the browser in a desktop session.\n"
            "A first start shows the registration, later ones the launch screen. A recording\n"
            "in progress when Quenta is stopped is kept and taken back at the next start.\n\n"
            "Options:\n"
            "  --listen ADDRESS:PORT  where to listen (default 127.0.0.1:8080; port 0 picks a\n"
            "                   free one). On any address but loopback every request needs\n"
            "                   the access token printed in the URL.\n"
            "  --no-browser     only print the address, never open a browser\n") +
            kCommonOptionsHelp,
        [](Arguments& arguments, CommandIO& io) {
            Session session(arguments, io.err);
            if (!session.ok()) return 1;
            // The screens record and save: a store that cannot keep what they save is said at once.
            if (!storeUsable(StoreUse::Write, io.err)) return 1;
            const auto listenText = arguments.value("--listen").value_or(kDefaultListen);
            const bool noBrowser = arguments.flag("--no-browser");
            if (!reportUnknownOptions(arguments, io.err)) return 2;
            const auto listen = parseListen(listenText);
            if (!listen) {
                io.err << "quenta: --listen needs ADDRESS:PORT, not '" << listenText << "'\n";
                return 2;
            }
            // The server and the interrupt handling need the system loop; any other loop ends the
            // command with 1.
            auto loop =
                std::dynamic_pointer_cast<platform::SystemRunLoop>(session.environment().runLoop);
            if (!loop) return 1;

            auto& application = platform::ui::Application::shared();
            QuentaAppAppDelegate delegate;
            // Launch and activation come before serving, in the order a starting application gets
            // them.
            delegate.applicationDidFinishLaunching();
            delegate.applicationDidBecomeActive();

            platform::ui::UiServer server(*loop,
                                          {listen->first, listen->second, platform::webDirectory(),
                                           platform::nodeModulesDirectory()},
                                          [&application, &delegate](const nlohmann::json& action) {
                                              std::string error;
                                              const bool ok =
                                                  action.value("type", std::string()) == "lifecycle"
                                                      ? handleLifecycle(delegate, action, error)
                                                      : application.handleAction(action, error);
                                              return nlohmann::json{{"ok", ok}, {"error", error}};
                                          });
            // The maps' tiles come from this server, out of the cache or fetched for the page.
            if (const auto tiles = sharedTileService()) installTileRoute(server, tiles);
            std::string error;
            if (!server.start(error)) {
                io.err << "quenta: " << error << "\n";
                return 1;
            }
            // Set only after the server has started, so every display change of the application
            // goes to the pages. It is cleared after the loop so that it no longer reaches the
            // server, which ends at return.
            application.setDisplayListener(
                [&server, &application] { server.publish(application.state()); });
            // Termination saves a recording in progress so that the next start takes it back.
            platform::InterruptSignals signals(loop, [&delegate, &loop](int) {
                delegate.applicationWillTerminate();
                loop->stop();
            });
            io.out << "Quenta is at " << server.url() << "\n" << std::flush;
            // A browser is opened only when a desktop opener exists and --no-browser is not given;
            // a failure to open it is only logged, since the address is already printed.
            if (const auto opener = platform::desktopBrowserOpener(); opener && !noBrowser) {
                if (!platform::openInBrowser(*opener, server.url())) {
                    platform::log("the browser could not be opened with " + opener->string());
                }
            }
            // Blocks until the loop is stopped, as the interrupt handler does.
            loop->run();
            application.setDisplayListener(nullptr);
            return 0;
        }};
}

}  // namespace cli
