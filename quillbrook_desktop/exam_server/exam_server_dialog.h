#pragma once

#include "quillbrook/core/examserver/exam_server.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

class QLineEdit;
class QPushButton;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

namespace qb {

class AccountManager;
class StyledLabel;
class View;

// Opens ExamServerDialog over `context` (which must be under an AccountScope)
// window-modally and completes when it closes. The dialog belongs to
// `context`: it goes when `context` goes.
QCoro::Task<void> showExamServerDialog(QWidget* context);

// One exam server in the dialog: a bordered box with a shield, the school
// and the server's name, the address and a caption, and a view at its end.
class ExamServerTile : public QWidget {
    Q_OBJECT
public:
    ExamServerTile(ExamServer server, QWidget* trailing, QString caption, QWidget* parent = nullptr);

    // "<school> · <name>" and "<address> · <caption>".
    static QString firstLine(const ExamServer& server);
    static QString secondLine(const ExamServer& server, const QString& caption);

    const ExamServer& server() const { return server_; }
    const QString& caption() const { return caption_; }
    QWidget* trailing() const { return trailing_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ExamServer server_;
    QWidget* trailing_;
    QString caption_;
};

// "Your school's exam server": finds servers on the network, checks a typed
// address, links a found server or the one the watch offers (closing the
// dialog) and unlinks the linked one (staying open). One server id answering
// from two computers is named, and neither is offered. Reads and watches the AccountManager of the
// AccountScope above its parent.
class ExamServerDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExamServerDialog(QWidget* parent = nullptr);
    ~ExamServerDialog() override;

    static QString titleText() { return QStringLiteral("Your school's exam server"); }
    // What linking gives; `teacher` when a teacher is signed in here.
    static QString introText(bool teacher = false);
    static QString nothingFoundText();
    // The snack bar after linking a server of this school.
    static QString linkedText(const QString& schoolName);
    // The caption of the tile of the server the last check found.
    static QString checkedCaption() { return QStringLiteral("Checked: it answers, certified by Quillbrook"); }

    // Searches the network; the result replaces the list.
    QCoro::Task<void> find();
    // Checks the address field's text; the server found replaces the list,
    // a failed check shows its sentence and keeps the list.
    QCoro::Task<void> check();
    // Starts linking `server`, closes the dialog and shows the snack bar.
    void link(const ExamServer& server);

    const QList<ExamServer>& found() const { return found_; }
    const std::optional<QString>& error() const { return error_; }
    // The server the last check found, whose tile says so (also when that
    // tile was listed already, offered by the watch or found by a search);
    // a failed check keeps it, as it keeps the list; a search forgets it.
    const std::optional<ExamServer>& checked() const { return checked_; }
    bool searching() const { return searching_; }
    bool checking() const { return checking_; }
    QLineEdit* addressField() const { return address_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void rebuildTiles(AccountManager& accounts, const std::optional<ExamServer>& linked);
    // The tiles of servers to link: the watch's offer first, then what a
    // search or a check found.
    QList<ExamServer> listed(const AccountManager& accounts) const;
    void showSpinner(bool on);

    QPointer<QWidget> context_;
    QScrollArea* scroll_;
    View* body_;
    StyledLabel* intro_;
    QWidget* linkedBox_;
    QPushButton* findButton_;
    QVariantAnimation* spin_;
    QLineEdit* address_;
    QPushButton* checkButton_;
    StyledLabel* errorText_;
    QWidget* foundBox_;
    QPushButton* close_;

    QList<ExamServer> found_;
    // What the tiles show now: the found list and the linked server.
    std::optional<std::pair<QList<ExamServer>, std::optional<ExamServer>>> shownTiles_;
    bool searching_ = false;
    bool checking_ = false;
    std::optional<QString> error_;
    std::optional<ExamServer> checked_;
    std::optional<ExamServer> shownChecked_; // the checked server the tiles show
};

} // namespace qb
