#pragma once

#include "quillbrook/exam/utme_planner.h"
#include "quillbrook/practice/engine/rules.h"
#include "quillbrook/ui/view.h"

#include <QList>
#include <QString>

#include <optional>

class QVBoxLayout;

namespace qb {

// Where a UTME mock is set up: its length (a format of the rules) and the
// three subjects that join Use of English, with the paper they make and the
// exam room's keys; Continue checks the choice with the UTME planner and
// opens the ready screen. The choices live as long as the page. After a
// sync, chosen subjects no longer offered are dropped and a format no longer
// in the rules falls back to the first.
class UtmeSetupPage : public View {
    Q_OBJECT
public:
    explicit UtmeSetupPage(QWidget* parent = nullptr);

    // "30m" under an hour, else the whole hours and "h" ("2h", "1h").
    static QString minutesSquareText(int minutes);
    // The note under "Continue": what the lock holds, named for the system
    // the program runs on.
    static QString lockNote();
    // The sentence over "Continue" while a section of `format` has too few
    // questions: each short section with what it has and needs, then what
    // to do. English is named as the page names it.
    static QString shortfallText(const UtmeFormat& format, const QList<UtmeShortfall>& shortOf,
                                 const std::optional<SubjectInfo>& english);

    const QList<qint64>& chosen() const { return chosen_; }
    const std::optional<QString>& formatKey() const { return formatKey_; }
    const std::optional<QString>& problem() const { return problem_; }

    // The page's operations, as its tiles and button use them.
    void tapFormat(const QString& key);
    void tapSubject(qint64 subjectId);
    void continueToReady();

protected:
    void rebuild() override;

private:
    UtmeFormat currentFormat(const UtmeRules& rules) const;

    QList<qint64> chosen_;
    std::optional<QString> formatKey_;
    std::optional<QString> problem_;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
};

} // namespace qb
