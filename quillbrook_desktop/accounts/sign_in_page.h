#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/accounts/account_record.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVariantAnimation;
class QVBoxLayout;

namespace qb {

class StyledLabel;

// The product's dark, slowly moving panel beside the sign-in form.
class SignInShowcase : public View {
    Q_OBJECT
public:
    explicit SignInShowcase(QWidget* parent = nullptr);

    static constexpr int kCycleMs = 12'000;
    // The controller's value, 0..1.
    double t() const { return t_; }
    bool running() const;

    // The 45 dashes of the ring in a square of `side`: start and span
    // angles in degrees, counter-clockwise from three o'clock.
    struct Dash {
        double startDeg;
        double spanDeg;
    };
    static QList<Dash> ringDashes();
    // The vertical offset of a bubble of `phase` at t: 9 px up and down.
    static double bob(double t, double phase);
    // The box each subject bubble shown covers over its whole bob, turned:
    // at its place in the panel, moved between the lead text and the facts
    // line where it would cover either, and left out where a short window
    // leaves it no room there.
    QList<QRectF> bubbleSweeps() const;
    // Where the lead text and the facts' texts stand in the panel.
    QRectF leadText() const;
    QRectF factsText() const;
    // The facts line, bold part and plain part: the service's figures said
    // of the service, and the subjects installed here once there are any.
    static QList<std::pair<QString, QString>> facts(int installedSubjects);

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The bubbles' centres before the bob, in the table's order (none for
    // one left out).
    QList<std::optional<QPointF>> bubbleCentres() const;

    QVariantAnimation* controller_;
    QWidget* lead_ = nullptr;
    QWidget* facts_ = nullptr;
    int factsFor_ = -1;
    double t_ = 0;
};

// One account of this computer on the sign-in page; pressing it fills the
// login field.
class AccountChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit AccountChip(const AccountRecord& record, QWidget* parent = nullptr);

    // The avatar's letter: the first character of the trimmed name's first
    // word, or "?".
    static QString letterFor(const QString& name);
    // The name, and for staff " · School admin" or " · Teacher".
    static QString labelFor(const AccountRecord& record);

    const QString& letter() const { return letter_; }
    bool staff() const { return staff_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString letter_;
    bool staff_;
};

// The screen of the signed-out application: the showcase and the sign-in
// form. Needs an AccountScope and a PrefsScope above it. A sign-in that
// succeeds replaces the page through the account manager's new state.
class SignInPage : public View {
    Q_OBJECT
public:
    explicit SignInPage(QWidget* parent = nullptr);
    ~SignInPage() override;

    static QString validationText() {
        return QStringLiteral("Type your username, email or phone, and your password.");
    }
    static QString failurePrefix() { return QStringLiteral("Signing in did not work: "); }
    // The readiness panel's sentence for n subjects on this computer.
    static QString readinessText(int subjects);
    // The service's web site, for "/login" and "/signup".
    static QString webSite();
    // "Quillbrook for <the system it runs on> <version>", under the form.
    static QString versionLine();

    // Runs one sign-in from the form.
    QCoro::Task<void> signIn();

    bool busy() const { return busy_; }
    const std::optional<QString>& error() const { return error_; }
    bool keepSignedIn() const;
    QLineEdit* loginField() const { return login_; }
    QLineEdit* passwordField() const { return password_; }
    QList<AccountChip*> chips() const { return chips_; }
    SignInShowcase* showcase() const { return showcase_; }

protected:
    void rebuild() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshForm();
    void orderTabs();
    void setError(std::optional<QString> message);

    SignInShowcase* showcase_;
    QLineEdit* login_;
    QLineEdit* password_;
    QAbstractButton* eye_;
    QCheckBox* keep_;
    QWidget* reasonBox_;
    StyledLabel* reasonText_;
    QWidget* chipsBox_;
    QList<AccountChip*> chips_;
    QWidget* errorBox_;
    StyledLabel* errorText_;
    QPushButton* button_;
    QPushButton* forgot_;
    QPushButton* create_;
    QWidget* line_;
    QWidget* readiness_;
    StyledLabel* readinessText_;
    QString readinessIcon_;
    bool showPassword_ = false;
    bool busy_ = false;
    std::optional<bool> keepSignedIn_;
    bool keepDefault_ = true;
    std::optional<QString> error_;
};

} // namespace qb
