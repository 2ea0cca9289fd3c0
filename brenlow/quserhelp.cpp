/*
 * Drives the account and help interaction for one window on top of the QUser singleton. Sign-ins
 * from preLogin, login and the popup's login button all go through signIn, which emits
 * signal_login with the nickname and then signal_avatar with a drawn avatar. logout closes any
 * popup, clears the account and emits signal_logout. In headless mode each dialog or popup becomes
 * a QHeadless report, and askNickname answers with the preset nickname. m_popup tracks at most one
 * popup and, being a QPointer, becomes null once the self-deleting panel is gone.
 */
#include "quserhelp.h"

#include "cglobal.h"
#include "logger.h"
#include "qavatar.h"
#include "qheadless.h"
#include "qmsgbox.h"
#include "qpopuppanel.h"
#include "quser.h"

#include <QDate>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

QUserHelp::QUserHelp(QWidget *parent, QObject *owner) : QObject(owner), m_parent(parent) {}

QUserHelp::~QUserHelp() {
    // The popup's QObject parent is the window, not this object, so it is deleted here; the
    // QPointer makes this do nothing once the popup is gone.
    delete m_popup;
}

bool QUserHelp::preLogin() {
    // With no remembered nickname the sign-in fails, and no signal is emitted.
    return signIn(QUser::Instance()->storedNickname());
}

bool QUserHelp::login() {
    const QString nickname = askNickname();
    // A cancelled dialog or an unset headless preset gives an empty nickname, so no sign-in is
    // attempted.
    return !nickname.isEmpty() && signIn(nickname);
}

void QUserHelp::logout() {
    if (m_popup)
        m_popup->close();
    QUser::Instance()->signOut();
    emit signal_logout();
}

void QUserHelp::checkUpdate(bool interactive) {
    const QString version = QUser::Instance()->product().version();
    BRENLOW_LOG(3, L"update check: no update source, version %ls stays", version.toStdWString().c_str());
    if (interactive)
        QMsgBox::showInformation(tr("当前已是最新版本 %1").arg(version), QMsgBox::Ok, m_parent);
}

void QUserHelp::showAboutDialog() {
    const QString title = tr("关于我们");
    if (QHeadless::active()) {
        QHeadless::report(3, title, aboutText());
        return;
    }
    QMessageBox::about(m_parent, title, aboutText());
}

void QUserHelp::showUserWidget(const QPoint &globalAnchor) {
    QUser *user = QUser::Instance();
    const QString text = user->online() ? user->nickname() : tr("未登录");
    if (QHeadless::active()) {
        QHeadless::report(3, tr("账号"), text);
        return;
    }
    QPopupPanel *popup = newPopup();
    popup->addText(text);
    if (user->online())
        connect(popup->addButton(tr("退出登录")), &QPushButton::clicked, this, &QUserHelp::logout);
    else
        connect(popup->addButton(tr("登录")), &QPushButton::clicked, this, [this, popup] {
            // The popup is closed first, so it is gone while the nickname dialog is open.
            popup->close();
            login();
        });
    popup->showBelow(globalAnchor);
}

void QUserHelp::showCustomerWidget(const QPoint &globalAnchor) {
    if (QHeadless::active()) {
        QHeadless::report(3, tr("客服"), customerText());
        return;
    }
    QPopupPanel *popup = newPopup();
    popup->addText(customerText());
    popup->showBelow(globalAnchor);
}

bool QUserHelp::signIn(const QString &nickname) {
    QUser *user = QUser::Instance();
    if (!user->signIn(nickname))
        return false;
    emit signal_login(user->nickname());
    emit signal_avatar(QAvatar::draw(user->nickname()));
    return true;
}

QString QUserHelp::askNickname() {
    const QString title = tr("登录");
    const QString label = tr("昵称：");
    if (QHeadless::active()) {
        const QString preset = QHeadless::presetNickname();
        QHeadless::report(3, title, label + preset);
        return preset;
    }
    bool accepted = false;
    const QString nickname = QInputDialog::getText(m_parent, title, label, QLineEdit::Normal,
                                                   QUser::Instance()->storedNickname(), &accepted);
    // Trimmed here, and again by QUser::signIn.
    return accepted ? nickname.trimmed() : QString();
}

QString QUserHelp::aboutText() const {
    const QDtaProduct &product = QUser::Instance()->product();
    // The YYYYMMDD build number is parsed as a date and shown as yyyy-MM-dd.
    const QDate built =
        QDate::fromString(QString::number(CGlobal::getBuildDate()), QStringLiteral("yyyyMMdd"));
    // Falls back to the app title when no product was set or its name is empty.
    const QString name = product.name().isEmpty() ? CGlobal::getAppTitle() : product.name();
    return tr("%1\n版本：%2\n构建日期：%3")
        .arg(name, product.version(), built.toString(QStringLiteral("yyyy-MM-dd")));
}

QString QUserHelp::customerText() const {
    return tr("客服邮箱：support@vexmoor.example\n工作时间：周一至周五 9:00-18:00");
}

QPopupPanel *QUserHelp::newPopup() {
    // One popup at a time.
    if (m_popup)
        m_popup->close();
    // m_parent may have become null, in which case the panel has no parent widget.
    m_popup = new QPopupPanel(m_parent);
    return m_popup;
}
