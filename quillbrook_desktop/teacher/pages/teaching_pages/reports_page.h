#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/ui/view.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QButtonGroup;
class QComboBox;
class QCompleter;
class QLineEdit;
class QPushButton;
class QStringListModel;

namespace qb {

class OnlineLoader;
class StyledLabel;
class TeacherApp;

// The dialog that asks the online service for a new report on a class, a
// student or an assessment. It ends accepted with the new report's link in
// the given holder, or rejected (Cancel, Escape, its close button) with
// the holder left empty; a reply that comes after it closed is dropped.
class MakeReportDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 520;
    static constexpr int kMostSuggestions = 12;

    MakeReportDialog(TeacherApp& app, std::shared_ptr<std::optional<QString>> link, QWidget* parent = nullptr);

    // The roster's students whose name holds the typed text (trimmed, any
    // case), in roster order, at most 12: "name · admission no." each.
    QStringList suggestionsFor(const QString& typed);
    // The current suggestions, and the students they stand for.
    QStringList suggestions() const { return suggestions_; }
    QCompleter* completer() const { return completer_; }

    const QString& about() const { return about_; }
    std::optional<qint64> studentId() const { return studentId_; }
    bool busy() const { return busy_; }
    const std::optional<QString>& error() const { return error_; }
    // Whether the current kind has its target.
    bool ready() const;
    // The request's body for the current kind.
    Json body() const;

    // Sends the request; on success closes the dialog with the link.
    QCoro::Task<void> make();

    void reject() override;
    // As wide as kWidth, whatever the fields ask.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // Fills the class, assessment and subject lists from the session.
    void refill();
    void setAbout(const QString& about);
    void typed(const QString& text);
    void suggestionChosen(int row);
    void redraw();

    QPointer<TeacherApp> app_;
    std::shared_ptr<std::optional<QString>> link_;

    QString about_ = QStringLiteral("class");
    std::optional<qint64> classId_;
    std::optional<qint64> studentId_;
    std::optional<QString> assessment_;
    std::optional<qint64> subjectId_;
    QString period_ = QStringLiteral("month");
    bool busy_ = false;
    std::optional<QString> error_;

    QButtonGroup* kinds_;
    QWidget* classField_;
    QComboBox* classBox_;
    QWidget* studentField_;
    QLineEdit* studentBox_;
    QCompleter* completer_;
    QStringListModel* suggestionModel_;
    QStringList suggestions_;
    QList<qint64> suggestionIds_;
    QWidget* assessmentField_;
    QComboBox* assessmentBox_;
    QWidget* spanFields_;
    QComboBox* subjectBox_;
    QComboBox* periodBox_;
    StyledLabel* errorLabel_;
    QPushButton* cancel_;
    QPushButton* makeButton_;
};

// The reports section: the reports the online service made for the
// teacher, each opening in the browser, and "Make a report". Fetched on
// each visit and after a report was made; nothing is kept here.
class TeacherReportsPage : public View {
    Q_OBJECT
public:
    explicit TeacherReportsPage(QWidget* parent = nullptr);

    // "made 5 March 2025" for a time on 5 March 2025 here; empty for a
    // missing or unreadable time.
    static QString made(const std::optional<QString>& time);

    // Opens the link in the browser; while the page is shown, a refused
    // address shows a notice and a browser that does not open offers to
    // save the report (named by its title) to a file.
    void open(const QString& link, const QString& title = {});
    // Asks for a report in the dialog, then reloads the list and opens it.
    QCoro::Task<void> makeReport();

    OnlineLoader* loader() const { return loader_; }

private:
    QWidget* build(QWidget* context, const Json& reply, std::function<void()> reload);

    OnlineLoader* loader_;
};

} // namespace qb
