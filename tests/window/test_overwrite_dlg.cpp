#include "tests/common/QtPrinting.h"
#include "tests/common/ShownText.h"
#include "window/OverwriteDlg.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

QPushButton* Button(COverwriteDlg& dialog, const char* text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (ShownText(button->text()) == QLatin1String(text))
            return button;
    }
    return nullptr;
}

// Shows the dialog as the run does, and waits until it has the focus.
void Open(COverwriteDlg& dialog, bool allowRename)
{
    dialog.allowRename = allowRename;
    dialog.messageText = QStringLiteral("/out/Take.wav already exists!");
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

TEST(OverwriteDlg, EachWayOfAnsweringGivesItsCode)
{
    const struct {
        const char* name;
        std::function<void(COverwriteDlg&)> act;
        OverwriteChoice choice;
        QDialog::DialogCode result;
    } cases[] = {
        {"Yes To All", [](COverwriteDlg& d) { QTest::mouseClick(Button(d, "Yes To All"), Qt::LeftButton); },
         OverwriteChoice::YesToAll, QDialog::Accepted},
        {"Yes", [](COverwriteDlg& d) { QTest::mouseClick(Button(d, "Yes"), Qt::LeftButton); }, OverwriteChoice::Yes,
         QDialog::Accepted},
        {"No", [](COverwriteDlg& d) { QTest::mouseClick(Button(d, "No"), Qt::LeftButton); }, OverwriteChoice::No,
         QDialog::Accepted},
        {"No To All", [](COverwriteDlg& d) { QTest::mouseClick(Button(d, "No To All"), Qt::LeftButton); },
         OverwriteChoice::NoToAll, QDialog::Accepted},
        {"Rename", [](COverwriteDlg& d) { QTest::mouseClick(Button(d, "Rename..."), Qt::LeftButton); },
         OverwriteChoice::Rename, QDialog::Accepted},
        {"Cancel", [](COverwriteDlg& d) { QTest::mouseClick(Button(d, "Cancel"), Qt::LeftButton); },
         OverwriteChoice::Cancel, QDialog::Rejected},
        {"Enter", [](COverwriteDlg& d) { QTest::keyClick(&d, Qt::Key_Return); }, OverwriteChoice::No,
         QDialog::Accepted},
        {"Escape", [](COverwriteDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, OverwriteChoice::Cancel,
         QDialog::Rejected},
        {"a close request", [](COverwriteDlg& d) { d.close(); }, OverwriteChoice::Cancel, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COverwriteDlg dialog;
        Open(dialog, true);
        EXPECT_EQ(dialog.Choice(), OverwriteChoice::Open);
        c.act(dialog);
        EXPECT_EQ(dialog.Choice(), c.choice);
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(OverwriteDlg, ShowsTheTextWithNoFocusedAndRenameOnlyWhenAllowed)
{
    for (const bool allowRename : {false, true}) {
        SCOPED_TRACE(allowRename);
        COverwriteDlg dialog;
        Open(dialog, allowRename);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Warning!"));
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(Button(dialog, "Rename...")->isEnabled(), allowRename);
        EXPECT_EQ(QApplication::focusWidget(), Button(dialog, "No"));
        QStringList texts;
        int pictures = 0;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            texts << label->text();
            pictures += label->pixmap().isNull() ? 0 : 1;
        }
        EXPECT_EQ(pictures, 1);
        EXPECT_TRUE(texts.contains(QStringLiteral("/out/Take.wav already exists!")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Overwrite this file?")));
        // Every control lies inside the dialog, and no button's text is cut.
        for (const QWidget* child : dialog.findChildren<QWidget*>()) {
            EXPECT_TRUE(dialog.rect().contains(child->geometry())) << child->metaObject()->className();
        }
        for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width())
                << button->text().toStdString();
        }
        // Tab runs left to right, as the buttons stand; each has its mnemonic but Cancel, which is Escape.
        QStringList tabOrder;
        for (QWidget* at = Button(dialog, "Rename..."); tabOrder.size() < 6; at = at->nextInFocusChain())
            if (auto* button = qobject_cast<QPushButton*>(at))
                tabOrder << button->text();
        EXPECT_EQ(tabOrder,
                  (QStringList{QStringLiteral("&Rename..."), QStringLiteral("&Yes"), QStringLiteral("Yes To &All"),
                               QStringLiteral("&No"), QStringLiteral("No To A&ll"), QStringLiteral("Cancel")}));
        dialog.reject();
    }
}

}  // namespace
