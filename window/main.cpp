// braidwell: the window program that joins split mono WAV files into stereo files.

#include "components/ApplicationIcon.h"
#include "components/ProgramStyle.h"
#include "pairs/DropIntake.h"
#include "pairs/PathText.h"
#include "platform/OpenFiles.h"
#include "platform/StandardStreams.h"
#include "window/MainDlg.h"
#include "window/MessageBoxes.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Translators see this file's texts under this name.
struct StartText {
    Q_DECLARE_TR_FUNCTIONS(StartText)
};

const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

void DescribeOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(StartText::tr("Joins split mono WAV files into interleaved stereo WAV files."));
    // Our own options rather than the parser's: its help option offers Qt's options,
    // which only an application object can list.
    parser.addOptions({{{QStringLiteral("h"), kHelp}, StartText::tr("Displays help on commandline options.")},
                       {{QStringLiteral("v"), kVersion}, StartText::tr("Displays version information.")}});
    parser.addPositionalArgument(QStringLiteral("paths"),
                                 StartText::tr("WAV files or folders to add to the list, as if dropped on the window."),
                                 StartText::tr("[PATH...]"));
}

// Help and version are answered before the application object exists, so that they
// need no display. Every other argument is left to Qt.
bool AnsweredOnTheCommandLine(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.parse(arguments);
    if (parser.isSet(kHelp)) {
        // Without an application object the parser does not know the program's name.
        const QString help =
            parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("braidwell"));
        std::printf("%s", help.toLocal8Bit().constData());
        return true;
    }
    if (parser.isSet(kVersion)) {
        std::printf("braidwell %s\n", BRAIDWELL_VERSION);
        return true;
    }
    return false;
}

// Qt ends a program that finds no display with an abort; the user is told what to use instead.
[[noreturn]] void SayNoDisplay(const QString& reason)
{
    const QString text = StartText::tr(
                             "braidwell: the window needs a display, and %1.\n"
                             "To join files without one, use braidwell-cli (see braidwell-cli --help).\n")
                             .arg(reason);
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::exit(1);
}

// A display named in the environment, or a platform named for Qt, which Qt then opens.
bool DisplayNamed(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0)
            return true;
    }
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    }
    return false;
}

QtMessageHandler s_usualHandler = nullptr;

// While the application object is made: a display that can't be opened ends the program
// with the same words, not with an abort.
void OnOpeningMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        SayNoDisplay(StartText::tr("none could be opened"));
    // What Qt found wrong on the way is printed as usual.
    if (s_usualHandler)
        s_usualHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// The paths named on the command line, made absolute; Qt's own options are gone by now.
QStringList PathArguments()
{
    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.parse(QCoreApplication::arguments());
    QStringList paths;
    for (const QString& path : parser.positionalArguments()) {
        QString error;
        if (const std::optional<QString> absolute = SystemAbsolutePath(path, &error)) {
            paths << *absolute;
        } else {
            const RefusedItem refused = UnresolvableItem(path, error);
            std::fprintf(stderr, "braidwell: %s %s\n", qPrintable(refused.item), qPrintable(refused.reason));
        }
    }
    return paths;
}

}  // namespace

int main(int argc, char* argv[])
{
    platform::HoldStandardStreams();
    if (AnsweredOnTheCommandLine(argc, argv))
        return 0;
    platform::RaiseOpenFileLimit();
    if (!DisplayNamed(argc, argv))
        SayNoDisplay(StartText::tr("none is set (DISPLAY and WAYLAND_DISPLAY are empty)"));
    s_usualHandler = qInstallMessageHandler(OnOpeningMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(s_usualHandler);
    // The desktop's style, with a focus frame where it draws none.
    QApplication::setStyle(new CProgramStyle);
    QApplication::setOrganizationName(QStringLiteral("Velmora Software"));
    QApplication::setApplicationName(QStringLiteral("Braidwell"));
    QApplication::setApplicationVersion(QStringLiteral(BRAIDWELL_VERSION));
    // Ties the running window to its menu entry and icon on desktops that ask (Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("example.velmora.Braidwell"));
    // Every dialog of the program carries its icon.
    QApplication::setWindowIcon(ApplicationIcon());
    platform::SetMessageHandler(ShowMessageBox);
    // The program lives as long as its one window. Paths given to it are added as if
    // dropped before it shows, so that the focus lands on Process when there is work.
    CMainDlg dialog;
    if (const QStringList paths = PathArguments(); !paths.isEmpty())
        dialog.OnDropFiles(paths);
    dialog.exec();
    return 0;
}
