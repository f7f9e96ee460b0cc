#include "main.h"
#include "main_window.h"
#include "program_start.h"
#include "services/file_size_limit.h"
#include "single_instance.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    FileSizeLimit::failWritesInsteadOfStopping();
    // Help, version and a refused setting are answered before the window system is reached, so
    // they also work on a terminal without a display; so is a start that hands over to the
    // program already running on the same user data.
    std::optional<int> exitStatus;
    std::unique_ptr<SingleInstance> instance;
    QStringList files;
    {
        QCoreApplication commandLineOnly(argc, argv);
        exitStatus = ProgramStart::prepare(QCoreApplication::arguments(), ProgramStart::environment(), &files);
        if (!exitStatus) {
            instance = std::make_unique<SingleInstance>();
            exitStatus = instance->start(files);
        }
    }
    if (exitStatus)
        return *exitStatus;

    QApplication application(argc, argv);
    instance->listen();
    MainWindow window;
    QObject::connect(instance.get(), &SingleInstance::raiseRequested, &window, [&window] { SingleInstance::bringForward(&window); });
    QObject::connect(instance.get(), &SingleInstance::filesRequested, &window,
                     [&window](const QStringList &handed) { App::openFiles(*window.shell(), handed); });
    window.show();
    App::openFiles(*window.shell(), files);
    // The program ends when its last window closes.
    return application.exec();
}
