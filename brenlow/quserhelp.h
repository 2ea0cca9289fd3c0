#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>

class QPopupPanel;
class QWidget;

// The account, about and update dialogs and popups shown for a window.
class QUserHelp : public QObject {
    Q_OBJECT
public:
    // parent: the window the dialogs belong to; owner: the QObject parent, may be null.
    QUserHelp(QWidget *parent, QObject *owner);
    ~QUserHelp() override;

    // Signs in the remembered account without asking; true when signed in.
    bool preLogin();
    // Asks for a nickname and signs in with it; true when signed in.
    bool login();
    // Signs out and forgets the account.
    void logout();
    // Nothing to compare with: interactive tells that the version is current, otherwise silent.
    void checkUpdate(bool interactive);
    void showAboutDialog();
    // Popups centred below a global point.
    void showUserWidget(const QPoint &globalAnchor);
    void showCustomerWidget(const QPoint &globalAnchor);

signals:
    void signal_login(const QString &nickname);
    void signal_logout();
    void signal_avatar(const QPixmap &avatar);

private:
    bool signIn(const QString &nickname);
    QString askNickname();
    QString aboutText() const;
    QString customerText() const;
    QPopupPanel *newPopup();

    QPointer<QWidget> m_parent;
    QPointer<QPopupPanel> m_popup;
};
