#include "window/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon BoxIcon(platform::MessageIcon icon)
{
    switch (icon) {
    case platform::MessageIcon::Information: return QMessageBox::Information;
    case platform::MessageIcon::Question: return QMessageBox::Question;
    case platform::MessageIcon::Error: return QMessageBox::Critical;
    case platform::MessageIcon::Exclamation: break;
    }
    return QMessageBox::Warning;
}

}  // namespace

void ShowMessageBox(const platform::Message& message)
{
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    QMessageBox box(BoxIcon(message.icon), QCoreApplication::translate("MessageBox", "Braidwell"), message.text,
                    QMessageBox::Ok, owner);
    box.setDetailedText(message.detail);
    box.exec();
}
