#pragma once

#include <QDialog>
#include <QIcon>

class CUrlLabel;
class KCSideBanner;

// The About box: a banner with the program's name and version across the top, the maker
// with links to its web site and its e-mail address, and two notice lines.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);

private:
    void AttachBanner();

    QIcon m_hIcon;
    KCSideBanner* m_banner = nullptr;
    CUrlLabel* m_webLink;
    CUrlLabel* m_mailLink;
};
