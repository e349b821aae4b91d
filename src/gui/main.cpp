// The desktop program: the main window over the engine files of the folder it was started in,
// or, with --data-folder (the desktop launcher's way), of the user's data folder.
#include <QApplication>
#include <QIcon>
#include <QThread>
#include <cstdlib>
#include <filesystem>

#include "app/event_pump.h"
#include "app/user_data_folder.h"
#include "main_window.h"
#include "qt_translations.h"
#include "web/transfer_loop.h"

namespace {
// Only the user-interface thread has window events to dispatch.
void pumpWindowEvents() {
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) QCoreApplication::processEvents();
}

std::filesystem::path startFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    // Without a readable current folder the engine files are looked for at the root.
    return error ? std::filesystem::path("/") : folder;
}

// A launcher has no folder of its own to start in; the user's data folder is made when missing.
// When it cannot be made the program stays where it was started.
void enterUserDataFolder() {
    const std::filesystem::path folder = ondrel::makeUserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::current_path(folder, ignored);
}
}  // namespace

int main(int argc, char** argv) {
    ondrel::raiseOpenFileLimit();
    QApplication app(argc, argv);
    installQtTranslations(app);
    QApplication::setApplicationName(QStringLiteral("ondrel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("ondrel"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("ondrel")));
    ondrel::setPendingEventPump(pumpWindowEvents);
    if (QApplication::arguments().contains(QStringLiteral("--data-folder"))) enterUserDataFolder();
    MainWindow window(startFolder());
    window.show();
    return app.exec();
}
