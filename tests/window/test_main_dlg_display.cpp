// The real program on a real X server: two pairs named on its command line, a stored
// destination, and Process pressed from the keyboard as a user would.

#include "tests/common/SndfileReader.h"
#include "tests/common/WavBuilder.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Whole 24-bit frames, a few blocks' worth.
constexpr qsizetype kHalfBytes = 3 * 614400 + 30;

// Runs xdotool on the test's display and gives what it printed.
QString XDoTool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(20000) || xdotool.exitCode() != 0) {
        ADD_FAILURE() << "xdotool " << arguments.join(u' ').toStdString() << ": "
                      << xdotool.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromLocal8Bit(xdotool.readAllStandardOutput()).trimmed();
}

TEST(BraidwellOnX, JoinsThePairsNamedOnItsCommandLineWhenEnterIsPressed)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "this test needs an X server: run it under xvfb-run";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir files(folder.path());
    ASSERT_TRUE(files.mkpath(QStringLiteral("in")));
    ASSERT_TRUE(files.mkpath(QStringLiteral("out")));
    ASSERT_TRUE(files.mkpath(QStringLiteral("config")));
    QStringList arguments;
    for (const char* stem : {"Verse", "Chorus"}) {
        const QString base = files.filePath(QStringLiteral("in/") + QLatin1String(stem));
        ASSERT_TRUE(WriteBytes(base + QStringLiteral(" L.wav"), MonoWav(24, SampleBytes(kHalfBytes, 1), 44100)));
        ASSERT_TRUE(WriteBytes(base + QStringLiteral(" R.wav"), MonoWav(24, SampleBytes(kHalfBytes, 2), 44100)));
        arguments << base + QStringLiteral(" L.wav");
    }
    // The store the program reads: the user's configuration folder, here a fresh one.
    QSettings(files.filePath(QStringLiteral("config/Velmora Software/Braidwell.conf")), QSettings::IniFormat)
        .setValue(QStringLiteral("File Settings/Destination"), files.filePath(QStringLiteral("out/")));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), files.filePath(QStringLiteral("config")));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(BRAIDWELL_PROGRAM), arguments);
    ASSERT_TRUE(program.waitForStarted());

    // Xvfb has no window manager: the window gets the keyboard only when given it.
    const QString window = XDoTool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--pid"), QString::number(program.processId()),
                                    QStringLiteral("--name"), QStringLiteral("^Braidwell$")})
                               .section(u'\n', 0, 0);
    ASSERT_FALSE(window.isEmpty());
    // Docks tie the window to its menu entry by the class the entry names.
    QSettings entry(QStringLiteral(BRAIDWELL_DESKTOP_ENTRY), QSettings::IniFormat);
    const QString windowClass = entry.value(QStringLiteral("Desktop Entry/StartupWMClass")).toString();
    ASSERT_FALSE(windowClass.isEmpty()) << "the desktop entry names no StartupWMClass";
    EXPECT_TRUE(XDoTool({QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("^%1$").arg(windowClass)})
                    .split(u'\n')
                    .contains(window))
        << "no window of class " << windowClass.toStdString();
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    // Process has the focus: there is work and a destination.
    XDoTool({QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("Return")});

    const QStringList outputs{files.filePath(QStringLiteral("out/Verse.wav")),
                              files.filePath(QStringLiteral("out/Chorus.wav"))};
    // Outputs appear under their names only once complete.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(outputs[0]) && QFileInfo::exists(outputs[1]); }, 60000));
    const QByteArray expected = InterleavedFrames(SampleBytes(kHalfBytes, 1), SampleBytes(kHalfBytes, 2), 3, 0);
    for (const QString& output : outputs) {
        SCOPED_TRACE(output.toStdString());
        const SndfileView joined = ReadWithSndfile(output);
        ASSERT_TRUE(joined.opened);
        EXPECT_EQ(joined.channels, 2);
        EXPECT_EQ(joined.sampleRate, 44100);
        EXPECT_EQ(joined.data.size(), expected.size());
        EXPECT_TRUE(joined.data == expected);
    }

    // Tab from Process to Quit, and the space bar: the program ends by itself.
    XDoTool(
        {QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("Tab"), QStringLiteral("space")});
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
