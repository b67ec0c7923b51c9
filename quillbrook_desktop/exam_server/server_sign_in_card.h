#pragma once

#include "quillbrook/ui/view.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

class QGraphicsOpacityEffect;
class QLineEdit;
class QPushButton;
class QVariantAnimation;

namespace qb {

class StyledLabel;

// The card that asks once for the open account's password to sign it in on
// the linked exam server, shown while the account manager says so (Not now
// hides it until an account is next opened). It fades and slides in and out
// (350 ms, while motion is on). The password lives only in the masked field:
// it is cleared on success and whenever the card hides. Follows the
// AccountScope above it.
class ServerSignInCard : public View {
    Q_OBJECT
public:
    static constexpr int kWidth = 380;
    static constexpr int kSlideMs = 350;

    explicit ServerSignInCard(QWidget* parent = nullptr);

    static QString text() {
        return QStringLiteral("Type your password once to connect this computer to your school's exam server. Your "
                              "school tests then work here even with no internet.");
    }

    // Whether the card is wanted now (it may still be sliding).
    bool wanted() const { return wanted_; }
    bool busy() const { return busy_; }
    QString title() const;
    QString error() const;
    QLineEdit* passwordField() const { return password_; }
    QPushButton* connectButton() const { return connect_; }
    QPushButton* notNowButton() const { return notNow_; }
    // How far in the card is: 0 hidden, 1 in place.
    double shownAmount() const { return amount_; }

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<void> connectNow();
    void refresh();
    void setAmount(double amount);
    void slideTo(bool shown);

    bool wanted_ = false;
    bool busy_ = false;
    std::optional<QString> error_;
    double amount_ = 0;
    QWidget* face_;
    QGraphicsOpacityEffect* fade_;
    QVariantAnimation* slide_;
    StyledLabel* title_;
    StyledLabel* errorText_;
    QLineEdit* password_;
    QPushButton* notNow_;
    QPushButton* connect_;
};

} // namespace qb
