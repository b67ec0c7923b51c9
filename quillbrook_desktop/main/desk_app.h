#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook/ui/view.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace qb {

class AccountManager;
class DeskPrefs;
class StudyApp;
class SyncAge;
class RootView;
class Updater;

// The program's version, shown on the splash and the sign-in page and sent
// in the client tag.
inline constexpr const char* kDeskVersion = "0.9.43";

// The one-shot timer that ends the splash; tests give their own so the
// splash can end without waiting.
class SplashTimer {
public:
    virtual ~SplashTimer() = default;
    virtual void start(int ms, std::function<void()> fire) = 0;
    virtual void cancel() = 0;
};
std::unique_ptr<SplashTimer> makeQtSplashTimer();

// The application's root view. It hands the preferences, the account
// manager and the open student session down (PrefsScope, AccountScope,
// AppScope), holds the application's page stack, and makes the whole frame
// anew each time the account manager opens a session (its generation
// rises), so no route or view state of an earlier session survives. Inside,
// the root chooses the one screen that fills the window from the account
// state: the splash (at least `splashMs` after start, and while loading),
// the sign-in page, the teacher's or the student's shell.
class DeskApp : public View {
    Q_OBJECT
public:
    static constexpr int kSplashMs = 1800;
    static constexpr int kCrossFadeMs = 300;

    DeskApp(AccountManager& accounts, DeskPrefs& prefs, int splashMs = kSplashMs,
            std::unique_ptr<SplashTimer> timer = nullptr, const Clock& clock = Clock::system(),
            QWidget* parent = nullptr);
    ~DeskApp() override;

    // Runs AccountManager::start. A failure shows its sentence with "Try
    // again" instead of leaving the splash up for ever.
    QCoro::Task<void> startAccounts();
    // Starts the account manager again, resetting the saved sign-ins whose
    // key the keyring does not give (the user's choice on the start screen).
    QCoro::Task<void> resetAccounts();

    // Hands the process's updater down (UpdateScope); the update card in the
    // overlay shows its offer.
    void provideUpdater(Updater* updater);

    AccountManager& accounts() const { return accounts_; }
    DeskPrefs& prefs() const { return prefs_; }
    const Clock& clock() const { return clock_; }
    bool splashing() const { return splashing_; }
    const std::optional<QString>& startFailure() const { return startFailure_; }

    // The frame of the current generation: the application's page stack.
    PageStack* pageStack() const { return stack_; }
    // The root's screen key ("loading", "signed-out", "teacher", "student",
    // or "failed" after a failed start) and the screen shown.
    QString screenKey() const;
    QWidget* screen() const;
    // The bottom-right corner column of cards; hidden while loading.
    QWidget* overlay() const;
    int frameGeneration() const { return frameGeneration_; }
    // The screens are cross-fading.
    bool crossFading() const;

protected:
    void rebuild() override;

private:
    friend class RootView;
    void endSplash();
    void makeFrame();
    // Hands the open sessions down, and the student's sync age with them.
    void provideSessions();

    AccountManager& accounts_;
    DeskPrefs& prefs_;
    const Clock& clock_;
    std::unique_ptr<SplashTimer> timer_;
    bool splashing_ = true;
    std::optional<QString> startFailure_;
    // The failure leaves resetting the saved sign-ins as a way on.
    bool startResettable_ = false;
    bool starting_ = false;
    QCoro::Task<void> runStart(bool reset);
    QVBoxLayout* layout_;
    QPointer<PageStack> stack_;
    QPointer<RootView> root_;
    int frameGeneration_ = -1;
    bool sessionOpen_ = false; // a student or teacher was signed in at the last rebuild
    QPointer<StudyApp> syncAgeOf_;
    std::unique_ptr<SyncAge> syncAge_;
};

// Chooses the screen from the account state and lays the overlay over it.
class RootView : public View {
    Q_OBJECT
public:
    explicit RootView(DeskApp& app, QWidget* parent = nullptr);

    const QString& key() const { return key_; }
    QWidget* screen() const { return screen_; }
    QWidget* overlay() const { return overlay_; }
    // A cross-fade from the previous screen is running.
    bool crossFading() const { return !ghost_.isNull(); }
    // The screen key for the state now.
    QString wantedKey();

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeScreen(const QString& key);
    void placeOverlay();

    DeskApp& app_;
    QString key_;
    QPointer<QWidget> screen_;
    QPointer<QWidget> ghost_;
    QWidget* overlay_;
};

} // namespace qb
