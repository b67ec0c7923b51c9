#include "quillbrook/teacher/scores/normal_sheet.h"

#include "quillbrook/teacher/record_json.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb {

using namespace sheets;

namespace {

// A number cut toward zero to a whole one; the default when missing; any
// other kind fails.
qint64 wholeAt(const Json& map, std::string_view key, qint64 fallback) {
    const Json& value = at(map, key);
    if (value.is_null()) return fallback;
    if (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
        throw ScoreBookError();
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_float()) {
        if (const auto whole = intFromDouble(value.get<double>(), std::numeric_limits<qint64>::min(),
                                             std::numeric_limits<qint64>::max()))
            return *whole;
    }
    throw ScoreBookError();
}

// Part keys are a few letters: compared in line, without a call.
inline bool sameKey(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

} // namespace

// ---- NormalPart ------------------------------------------------------------------

NormalPart::NormalPart(QString part, qint64 half, QString weight, QStringList maxima, QString shortTitle, QString label,
                       bool configured, bool editable, qint64 columns)
    : part_(std::move(part)),
      half_(half),
      weight_(std::move(weight)),
      maxima_(std::move(maxima)),
      short_(std::move(shortTitle)),
      label_(std::move(label)),
      configured_(configured),
      editable_(editable),
      columns_(columns),
      key_(part_.toStdString()),
      weightValue_(number(QStringView(weight_))),
      maximaSum_(0) {
    for (const QString& max : maxima_) maximaSum_ += number(QStringView(max));
}

NormalPart NormalPart::fromJson(const Json& json) {
    return reading([&] {
        mapOf(json);
        // A count past the most a sheet holds is held to it, whatever its size.
        const Json& stated = at(json, "columns");
        const bool overWide = stated.is_number() && stated.get<double>() >= double(kMaxColumns + 1);
        const qint64 columns = overWide ? kMaxColumns : wholeAt(json, "columns", 1);
        NormalPart part(requiredTextAt(json, "part"), wholeAt(json, "half", 1), textAt(json, "weight"),
                        textsAt(json, "maxima"), textAt(json, "short"), textAt(json, "label"),
                        records::flag(json, "configured"), records::flag(json, "editable"), columns);
        part.overWide_ = overWide;
        return part;
    });
}

// ---- NormalLayout ----------------------------------------------------------------

NormalLayout::NormalLayout(QList<NormalPart> parts, QString sum1, QString sum2, QString exam, QString total,
                           bool advanced)
    : parts_(std::move(parts)),
      sum1_(std::move(sum1)),
      sum2_(std::move(sum2)),
      exam_(std::move(exam)),
      total_(std::move(total)),
      advanced_(advanced),
      sum1Value_(number(QStringView(sum1_))),
      sum2Value_(number(QStringView(sum2_))) {}

NormalLayout NormalLayout::fromJson(const Json& json) {
    return reading([&] {
        mapOf(json);
        QList<NormalPart> parts;
        for (const Json& part : listAt(json, "parts")) parts.append(NormalPart::fromJson(part));
        return NormalLayout(std::move(parts), textAt(json, "sum1"), textAt(json, "sum2"), textAt(json, "exam"),
                            textAt(json, "total"), records::flag(json, "advanced"));
    });
}

QList<NormalPart> NormalLayout::configured() const {
    QList<NormalPart> out;
    for (const NormalPart& part : parts_)
        if (part.configured_) out.append(part);
    return out;
}

QList<NormalPart> NormalLayout::overWide() const {
    QList<NormalPart> out;
    for (const NormalPart& part : parts_)
        if (part.overWide_) out.append(part);
    return out;
}

double NormalLayout::examMax() const { return number(QStringView(exam_)); }

NormalTotals NormalLayout::work(const Json& typed, QStringView exam) const {
    // Per half: the weights W and the parts' rounded scores T.
    double weights[2] = {0, 0};
    double totals[2] = {0, 0};
    const Json::object_t* marks = typed.get_ptr<const Json::object_t*>();
    size_t next = 0; // the typed parts usually come in the layout's order
    for (const NormalPart& part : parts_) {
        if (!part.configured_ || (part.half_ != 1 && part.half_ != 2)) continue;
        double s = 0;
        if (marks) {
            const Json* values = nullptr;
            if (next < marks->size() && sameKey(marks->data()[next].first, part.key_)) {
                values = &marks->data()[next++].second;
            } else {
                for (size_t i = 0; i < marks->size(); ++i) {
                    if (!sameKey(marks->data()[i].first, part.key_)) continue;
                    values = &marks->data()[i].second;
                    next = i + 1;
                    break;
                }
            }
            if (const Json::array_t* list = values ? values->get_ptr<const Json::array_t*>() : nullptr) {
                // A batch's texts are found first and read after, so that
                // finding them overlaps instead of each waiting on the last
                // one's reading. They are added in order all the same.
                constexpr size_t kBatch = 8;
                for (size_t from = 0; from < list->size(); from += kBatch) {
                    const size_t count = std::min(kBatch, list->size() - from);
                    const std::string* texts[kBatch];
                    for (size_t i = 0; i < count; ++i) texts[i] = (*list)[from + i].get_ptr<const std::string*>();
                    for (size_t i = 0; i < count; ++i) {
                        double plain;
                        s += texts[i] && plainDecimal(*texts[i], plain) ? plain : typedNumber((*list)[from + i]);
                    }
                }
            }
        }
        const double w = part.weightValue_;
        const double m = part.maximaSum_;
        // A part without maxima, or without a weight, adds its marks unscaled.
        const double score = s != 0 && m != 0 && w != 0 ? s / m * w : s;
        totals[part.half_ - 1] += round2(score);
        weights[part.half_ - 1] += w;
    }
    const auto half = [&](int h, double max) {
        return totals[h] > 0 && weights[h] > 0 ? round2(totals[h] / weights[h] * max) : 0.0;
    };
    NormalTotals out;
    out.first = half(0, sum1Value_);
    out.second = half(1, sum2Value_);
    out.total = round2(out.first + out.second + number(exam));
    return out;
}

NormalLayout NormalLayout::withMaxima(const QMap<QString, QStringList>& maxima) const {
    QList<NormalPart> parts;
    parts.reserve(parts_.size());
    for (qsizetype i = 0; i < parts_.size(); ++i) {
        const NormalPart& old = parts_[i];
        const QString kept = old.configured_ ? old.weight_ : QString();
        // Scoreloft's fixed order puts a half's "CA" part at place 0 and its
        // "TT" part at place 6.
        bool on = false;
        switch (i % 7) {
        case 0: on = !old.maxima_.isEmpty() && !old.maxima_.first().isEmpty(); break;
        case 6: on = true; break;
        default: on = !kept.isEmpty(); break;
        }
        const QStringList& source = maxima.contains(old.part_) ? maxima[old.part_] : old.maxima_;
        QStringList newMaxima;
        if (number(QStringView(kept)) > 0) {
            for (qsizetype c = 0; c < source.size() && c < old.columns_; ++c) {
                const QString max = source[c].trimmed();
                if (!max.isEmpty()) newMaxima.append(max);
            }
        }
        const QString weight = on ? kept : QString();
        const bool configured = !weight.isEmpty() || !newMaxima.isEmpty();
        parts.append(NormalPart(old.part_, old.half_, weight, newMaxima, on ? old.short_ : QString(),
                                on ? old.label_ : QString(), configured, old.editable_, old.columns_));
        parts.back().overWide_ = old.overWide_;
    }
    return NormalLayout(std::move(parts), sum1_, sum2_, exam_, total_, advanced_);
}

// ---- NormalRow -------------------------------------------------------------------

QString unquoteRemark(QString text) {
    text.replace(QStringLiteral("&prime;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    return text;
}

QString NormalRow::tag() const { return requiredTextAt(json(), "tag"); }
QString NormalRow::position() const { return textAt(json(), "position"); }
QString NormalRow::stamp() const { return textAt(json(), "stamp"); }
QString NormalRow::strengths() const { return unquoteRemark(textAt(json(), "strengths")); }
QString NormalRow::targets() const { return unquoteRemark(textAt(json(), "targets")); }
QString NormalRow::exam() const { return textAt(json(), "exam"); }
QString NormalRow::total() const { return textAt(json(), "total"); }

QMap<QString, QStringList> NormalRow::parts() const {
    QMap<QString, QStringList> out;
    const Json& parts = at(json(), "parts");
    if (parts.is_null()) return out;
    for (const auto& [key, values] : mapOf(parts).items()) {
        QStringList texts;
        if (!values.is_null()) {
            if (!values.is_array()) throw ScoreBookError();
            for (const Json& value : values) texts.append(records::textOf(value));
        }
        out.insert(QString::fromStdString(key), texts);
    }
    return out;
}

// ---- TermLock --------------------------------------------------------------------

QList<TermLock> TermLock::list(const Json& locks) {
    return reading([&] {
        QList<TermLock> out;
        if (locks.is_null()) return out;
        if (!locks.is_array()) throw ScoreBookError();
        for (const Json& entry : locks) {
            TermLock lock{nameAt(mapOf(entry), "term"), {}};
            for (const Json& slot : listAt(entry, "slots")) {
                const Json& count = at(mapOf(slot), "slots");
                if (!count.is_number()) throw ScoreBookError();
                const auto whole = intFromDouble(count.get<double>(), 0 - (qint64(1) << 53), qint64(1) << 53);
                if (!whole) throw ScoreBookError();
                lock.subjectSlots.insert(nameAt(slot, "subject").k, *whole);
            }
            out.append(std::move(lock));
        }
        return out;
    });
}

// ---- NormalClass -----------------------------------------------------------------

namespace {

NormalSheetData sheetOf(const JsonNode& node, const Json& entry) {
    const Json& sheet = mapOf(entry);
    NormalSheetData data{nameAt(sheet, "subject"), nameAt(sheet, "term"), std::nullopt, {}};
    // The layout is read once per book: a sheet is rebuilt on every keystroke.
    if (const Json& layout = at(sheet, "layout"); layout.is_object())
        data.layout = node.kept<NormalLayout>(layout, [](const Json& json) { return NormalLayout::fromJson(json); });
    const Json& rows = listAt(sheet, "rows");
    data.rows.reserve(qsizetype(rows.size()));
    for (const Json& row : rows) data.rows.append(NormalRow(node.child(mapOf(row))));
    return data;
}

} // namespace

QList<NormalSheetData> NormalClass::sheets() const {
    return reading([&] {
        QList<NormalSheetData> out;
        for (const Json& entry : listAt(json(), "sheets")) out.append(sheetOf(node_, entry));
        return out;
    });
}

std::optional<NormalSheetData> NormalClass::sheet(const FName& subject, const FName& term) const {
    // Only the sheet asked for is built: a class holds one per subject and term.
    return reading([&]() -> std::optional<NormalSheetData> {
        for (const Json& entry : listAt(json(), "sheets"))
            if (nameAt(mapOf(entry), "subject") == subject && nameAt(entry, "term") == term)
                return sheetOf(node_, entry);
        return std::nullopt;
    });
}

std::optional<NormalLayout> NormalClass::layoutTemplate() const {
    const Json& layout = at(json(), "template");
    if (!layout.is_object()) return std::nullopt;
    return NormalLayout::fromJson(layout);
}

QSet<QString> NormalClass::hidden(const FName& subject) const {
    return reading([&] {
        for (const Json& entry : listAt(json(), "hidden")) {
            if (nameAt(mapOf(entry), "subject") != subject) continue;
            const QStringList tags = textsAt(entry, "tags");
            return QSet<QString>(tags.begin(), tags.end());
        }
        return QSet<QString>();
    });
}

QList<TermLock> NormalClass::locks() const { return TermLock::list(at(json(), "locks")); }

std::optional<QString> NormalClass::comment() const { return optTextAt(json(), "comment"); }

} // namespace qb
