#pragma once

// The normal mark sheets of a class in the score book: the template the
// school's admin set, the stored sheets per subject and term with their
// rows, hidden students, term locks, and the arithmetic of a row's half sums
// and total exactly as Scoreloft does it.
//
// Every class here is an immutable view over the book's decoded JSON; the
// getters read the JSON at every call, except a stored sheet's layout, which
// is read once per book and shared. A malformed book fails the getter that
// reads it with ScoreBookError.

#include "quillbrook/core/json.h"
#include "quillbrook/teacher/scores/score_drafts.h"
#include "quillbrook/teacher/scores/sheet_json.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <string>

namespace qb {

// One part of a layout: a column group such as "CA1" or "TT2". The maxima
// and the weight are kept as the book's texts ("40", "12.5").
class NormalPart {
public:
    // The most score columns a part may have (a sheet is typed by hand, one
    // box per column). A part that states more keeps only the first ones,
    // and says so (overWide), so that one odd part leaves the rest of
    // its sheet, and the book, usable.
    static constexpr qint64 kMaxColumns = 50;

    explicit NormalPart(QString part, qint64 half = 1, QString weight = {}, QStringList maxima = {},
                        QString shortTitle = {}, QString label = {}, bool configured = false, bool editable = false,
                        qint64 columns = 1);
    // "part" (required text), "half" and "columns" (numbers cut to whole
    // ones; 1 when missing; "columns" above kMaxColumns is held to it), "weight",
    // "maxima", "short", "label", "configured" and "editable" (true only
    // for true).
    static NormalPart fromJson(const Json& json);

    const QString& part() const { return part_; }
    qint64 half() const { return half_; }       // 1 or 2
    const QString& weight() const { return weight_; }
    const QStringList& maxima() const { return maxima_; } // one per column
    const QString& shortTitle() const { return short_; }
    const QString& label() const { return label_; }
    // What a teacher calls the part: its label, else its short title, else its key.
    const QString& name() const { return !label_.isEmpty() ? label_ : !short_.isEmpty() ? short_ : part_; }
    bool configured() const { return configured_; } // the admin switched it on
    bool editable() const { return editable_; }     // the teacher may set its maxima
    qint64 columns() const { return columns_; }
    // The book stated more columns than kMaxColumns.
    bool overWide() const { return overWide_; }

    friend bool operator==(const NormalPart& a, const NormalPart& b) {
        return a.part_ == b.part_ && a.half_ == b.half_ && a.weight_ == b.weight_ && a.maxima_ == b.maxima_ &&
               a.short_ == b.short_ && a.label_ == b.label_ && a.configured_ == b.configured_ &&
               a.editable_ == b.editable_ && a.columns_ == b.columns_ && a.overWide_ == b.overWide_;
    }

private:
    friend class NormalLayout;

    QString part_;
    qint64 half_;
    QString weight_;
    QStringList maxima_;
    QString short_;
    QString label_;
    bool configured_;
    bool editable_;
    qint64 columns_;
    bool overWide_ = false;
    // Read once from the texts above, which never change.
    std::string key_;
    double weightValue_;
    double maximaSum_;
};

// A row's two half sums and total, as Scoreloft works them out.
struct NormalTotals {
    double first = 0;
    double second = 0;
    double total = 0;
    friend bool operator==(const NormalTotals&, const NormalTotals&) = default;
};

// A mark sheet layout: the class template or a stored sheet's layout.
class NormalLayout {
public:
    NormalLayout(QList<NormalPart> parts, QString sum1, QString sum2, QString exam, QString total, bool advanced);
    // "parts" (a list of part maps; none when missing), the maxima "sum1",
    // "sum2", "exam" and "total" as texts, "advanced" true only for true.
    static NormalLayout fromJson(const Json& json);

    const QList<NormalPart>& parts() const { return parts_; }
    const QString& sum1() const { return sum1_; }
    const QString& sum2() const { return sum2_; }
    const QString& exam() const { return exam_; }
    const QString& total() const { return total_; }
    // Scoreloft's advanced layout, which these sheets do not enter.
    bool advanced() const { return advanced_; }

    // The parts the admin switched on, in order.
    QList<NormalPart> configured() const;
    // The parts that stated more columns than a sheet holds, in order.
    QList<NormalPart> overWide() const;
    // The exam maximum as a number, 0 when it does not read.
    double examMax() const;
    bool hasExam() const { return examMax() > 0; }

    // The half sums and total of a row: `typed` is the row's "parts" (part
    // key -> list of typed texts), `exam` the typed exam. Never fails.
    NormalTotals work(const Json& typed, QStringView exam) const;
    // A new layout with the teacher's maxima (part key -> texts) in place
    // of the parts' own.
    NormalLayout withMaxima(const QMap<QString, QStringList>& maxima) const;

    friend bool operator==(const NormalLayout& a, const NormalLayout& b) {
        return a.parts_ == b.parts_ && a.sum1_ == b.sum1_ && a.sum2_ == b.sum2_ && a.exam_ == b.exam_ &&
               a.total_ == b.total_ && a.advanced_ == b.advanced_;
    }

private:
    QList<NormalPart> parts_;
    QString sum1_;
    QString sum2_;
    QString exam_;
    QString total_;
    bool advanced_;
    // Read once from the texts above, which never change.
    double sum1Value_;
    double sum2Value_;
};

// One student's stored row of a sheet. json() is the row as the book has
// it; the sheet editors read its "sum1" and "sum2" there.
class NormalRow {
public:
    explicit NormalRow(Json json) : node_(std::move(json)) {}
    explicit NormalRow(JsonNode node) : node_(std::move(node)) {}

    QString tag() const;      // required
    QString position() const; // empty when missing
    QString stamp() const;    // the row's version on Scoreloft
    // Part key -> the typed values, all as texts.
    QMap<QString, QStringList> parts() const;
    QString strengths() const; // unquoted
    QString targets() const;   // unquoted
    QString exam() const;
    QString total() const;
    const Json& json() const { return node_.get(); }

private:
    JsonNode node_;
};

// Scoreloft stores remark texts with "&prime;" and "&quot;" for the quote marks.
QString unquoteRemark(QString text);

// One stored sheet of a class: a subject's marks for a term.
struct NormalSheetData {
    FName subject;
    FName term;
    std::optional<NormalLayout> layout;
    QList<NormalRow> rows;
};

// The lock the school's admin put on a term after posting its results.
struct TermLock {
    FName term;
    QMap<QString, qint64> subjectSlots; // subject key -> editing slots the teacher holds ("slots")

    // One per map of the list; none for a missing list.
    static QList<TermLock> list(const Json& locks);
};

// A class's "normal" entry: its normal mark sheets.
class NormalClass {
public:
    explicit NormalClass(Json json) : node_(std::move(json)) {}
    explicit NormalClass(JsonNode node) : node_(std::move(node)) {}

    QList<NormalSheetData> sheets() const;
    // The first stored sheet of that subject and term, or none.
    std::optional<NormalSheetData> sheet(const FName& subject, const FName& term) const;
    // The admin's template, or none when none is set.
    std::optional<NormalLayout> layoutTemplate() const;
    // The tags of the students hidden from the subject's sheet.
    QSet<QString> hidden(const FName& subject) const;
    QList<TermLock> locks() const;
    // "Targets", "Strenghts" (Scoreloft's spelling), or none without a
    // remark column.
    std::optional<QString> comment() const;
    const Json& json() const { return node_.get(); }

private:
    JsonNode node_;
};

} // namespace qb
