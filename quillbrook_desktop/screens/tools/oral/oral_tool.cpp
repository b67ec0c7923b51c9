#include "quillbrook_desktop/screens/tools/oral/oral_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/oral/marked_text.h"
#include "quillbrook_desktop/screens/tools/oral/oral_paint.h"
#include "quillbrook_desktop/screens/tools/oral/oral_question.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace qb::oral {

namespace {

const QString kVowels = QStringLiteral("vowels");
const QString kConsonants = QStringLiteral("consonants");
const QString kSpellings = QStringLiteral("spellings");
const QString kStress = QStringLiteral("stress");
const QString kEmphasis = QStringLiteral("emphasis");
const QString kPractise = QStringLiteral("practise");
const QString kNounOrVerb = QStringLiteral("Noun or verb");

constexpr QRgb kBody = 0xFF3B4170;
constexpr QRgb kLine = 0xFFE3E7F7;

QString u8(const char* s) { return QString::fromUtf8(s); }

// `bottom`: the items of a row stand on its bottom line.
QWidget* wrapOf(const QList<QWidget*>& items, int spacing, int runSpacing, bool bottom = false) {
    auto* box = new QWidget;
    auto* wrap = new WrapLayout(spacing, runSpacing, box);
    wrap->setContentsMargins(0, 0, 0, 0);
    wrap->setBottomRows(bottom);
    for (QWidget* w : items) wrap->addWidget(w);
    return box;
}

// A chip whose label is an IPA symbol: the IPA type at 15 px, red when
// chosen.
class IpaChip : public ChoicesChip {
public:
    IpaChip(const QString& label, bool selected, std::function<void()> onPick) : ChoicesChip(label) {
        setShowsCheck(false);
        setChecked(selected);
        connect(this, &QAbstractButton::clicked, this, [this, onPick] {
            setChecked(true);
            onPick();
        });
    }
    QSize sizeHint() const override {
        const QSizeF t = ipa({}, 15).measure(text());
        return QSize(int(std::ceil(t.width() + 28)), int(std::ceil(std::max(32.0, t.height() + 12))));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = isChecked();
        p.setPen(QPen(argb(on ? kRed : 0xFFCBD5E1), on ? 1.5 : 1));
        p.setBrush(argb(on ? 0xFFFFF1F2 : 0xFFFFFFFF));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
        const TextStyle style = ipa(argb(on ? kRed : kInk), 15);
        const QSizeF t = style.measure(text());
        style.draw(p, QPointF((width() - t.width()) / 2, (height() - t.height()) / 2), text());
    }
};

QWidget* chip(const QString& label, bool selected, std::function<void()> onPick, bool ipaLabel = false) {
    if (ipaLabel) return new IpaChip(label, selected, std::move(onPick));
    return sectionChip(label, selected, std::move(onPick));
}

StyledLabel* small(const QString& text, QRgb colour = kMuted) { return wrappedText(text, Qb::small(argb(colour))); }

// One consonant of the table: its symbol, grey when voiceless; the chosen
// one boxed in red.
class ConsonantBox : public QAbstractButton {
public:
    ConsonantBox(const Phoneme& sound, bool chosen) : sound_(sound), chosen_(chosen) {
        setText(sound.symbol);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const QSizeF t = style().measure(text());
        return QSize(int(std::ceil(t.width() + 12)), int(std::ceil(t.height() + 6)));
    }
    bool chosen() const { return chosen_; }
    QColor textColour() const { return style().color; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (chosen_) {
            p.setPen(QPen(argb(kRed), 1.6));
            p.setBrush(argb(0xFFFFE4E6));
            p.drawRoundedRect(QRectF(rect()).adjusted(0.8, 0.8, -0.8, -0.8), 6, 6);
        }
        const TextStyle s = style();
        const QSizeF t = s.measure(text());
        s.draw(p, QPointF((width() - t.width()) / 2, (height() - t.height()) / 2), text());
    }

private:
    TextStyle style() const { return ipa(argb(sound_.voiced.value_or(false) ? kInk : 0xFF64748B), 23, 700); }
    const Phoneme& sound_;
    bool chosen_;
};

// The consonant table: hairlines between every row and column.
class GridLines : public QWidget {
public:
    using QWidget::QWidget;
    QGridLayout* grid = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!grid) return;
        // The rules follow the cells as laid out: the grid's own cell
        // rectangles go stale once its cells wrap to their width.
        const auto cell = [this](int r, int c) {
            QLayoutItem* item = grid->itemAtPosition(r, c);
            return item ? item->geometry() : QRect();
        };
        QPainter p(this);
        p.setPen(QPen(argb(kLine), 0.8));
        p.fillRect(QRectF(0, 0, width(), cell(0, 0).bottom() + 1), argb(0xFFF8FAFC));
        for (int r = 0; r < grid->rowCount(); ++r) p.drawLine(QPointF(0, cell(r, 0).top()), QPointF(width(), cell(r, 0).top()));
        p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
        for (int c = 0; c < grid->columnCount(); ++c)
            p.drawLine(QPointF(cell(0, c).left(), 0), QPointF(cell(0, c).left(), height()));
        p.drawLine(QPointF(width() - 0.5, 0), QPointF(width() - 0.5, height()));
    }
};

QWidget* headCell(const QString& text, Qt::Alignment align) {
    auto* label = new StyledLabel(text, TextStyle{12, 700, std::nullopt, std::nullopt, {}, argb(kMuted)});
    label->setAlignment(align | Qt::AlignVCenter);
    label->setContentsMargins(4, 4, 4, 4);
    label->setWordWrap(true);
    return label;
}

// A word as a row of syllable boxes, the stressed one large and red.
QWidget* syllables(const StressWord& w, double size = 34) {
    QList<QWidget*> boxes;
    for (qsizetype i = 0; i < w.syllables.size(); ++i) {
        const bool stressed = i == w.stressed;
        const TextStyle style =
            stressed ? TextStyle{size, 800, std::nullopt, std::nullopt, {}, Qt::white}
                     : TextStyle{0.72 * size, 500, std::nullopt, std::nullopt, {}, argb(kBody)};
        auto* label = new StyledLabel(stressed ? w.syllables[i].toUpper() : w.syllables[i].toLower(), style);
        auto* box = new Panel(label, stressed ? QMargins(12, 14, 12, 14) : QMargins(12, 8, 12, 8),
                              argb(stressed ? kRed : 0xFFF1F5F9), argb(stressed ? kRed : 0xFFF1F5F9), 10);
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        boxes << box;
    }
    return wrapOf(boxes, 6, 6, true);
}

QString examplesText(const Phoneme& p) {
    QStringList parts;
    for (const Marked& m : p.marked()) parts << m.named();
    return parts.join(QStringLiteral(", "));
}

QString soundText(const Phoneme& p) {
    return (p.slashed() + QStringLiteral(": ") + p.description + u' ' + p.note).trimmed();
}

using tool_column::column;
using tool_column::gap;

} // namespace

OralTool::OralTool(std::uint64_t seed, QWidget* parent)
    : View(parent), ToolLab(this), vowel_(&vowels().front()), consonant_(&consonants().front()),
      spelling_(&spellingGroups().front()), group_(&stressGroups().front()), word_(stressGroups().front().parsed().front()),
      sentence_(&emphaticSentences().front()), stressed_(emphaticSentences().front().records.front().word) {
    practice_ = new PracticeState({.form = PracticeForm::ChoiceOnly, .next = practiceMaker(&OralQuestion::random)}, seed, this);
    watch(practice_);
    PracticeLook look;
    look.questionStyle = ipa(argb(kInk), 15, 500);
    look.inkWhenAnswered = true;
    PracticeTexts texts;
    texts.lineStyle = ipa(argb(kBody), 15, 500);
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Oral English"),
         .subtitle = QStringLiteral("The 44 sounds of English on the vowel chart and the consonant table, spellings that change "
                                    "sound, word stress and emphatic stress"),
         .colour = argb(kRed),
         .icon = QStringLiteral("record_voice_over"),
         .modes = {{.name = kVowels, .label = QStringLiteral("Vowels"), .left = [this] { return vowelsLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& s) { paintVowelChart(p, s, *vowel_); })},
                   {.name = kConsonants, .label = QStringLiteral("Consonants"), .left = [this] { return consonantsLeft(); },
                    .right = [this] { return consonantTable(); }},
                   {.name = kSpellings, .label = QStringLiteral("Spellings"), .left = [this] { return spellingsLeft(); },
                    .right = [this] { return spellingCards(); }},
                   {.name = kStress, .label = QStringLiteral("Stress"), .left = [this] { return stressLeft(); },
                    .right = [this] { return stressBig(); }},
                   {.name = kEmphasis, .label = QStringLiteral("Emphasis"), .left = [this] { return emphasisLeft(); },
                    .right = [this] { return emphasisBig(); }},
                   practiseMode(*practice_, look, texts)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

OralTool::~OralTool() { labDetach(); }

void OralTool::setVowel(const Phoneme& v) {
    if (v.isConsonant()) return;
    vowel_ = &v;
    changed();
}

void OralTool::setConsonant(const Phoneme& c) {
    if (!c.isConsonant()) return;
    consonant_ = &c;
    changed();
}

void OralTool::setSpelling(const SpellingGroup& g) {
    spelling_ = &g;
    changed();
}

void OralTool::setGroup(const StressGroup& g) {
    group_ = &g;
    word_ = g.parsed().front();
    pair_ = nullptr;
    changed();
}

void OralTool::showPairs() {
    pair_ = &stressPairs().front();
    changed();
}

void OralTool::setWord(const StressWord& w) {
    word_ = w;
    pair_ = nullptr;
    changed();
}

void OralTool::setPair(const StressPair& p) {
    pair_ = &p;
    changed();
}

void OralTool::setSentence(const EmphaticSentence& s) {
    sentence_ = &s;
    stressed_ = s.records.front().word;
    changed();
}

void OralTool::setStressed(const QString& word) {
    stressed_ = word;
    changed();
}

void OralTool::lookUp(const QString& typed) {
    const QString text = typed.trimmed().toLower();
    for (const StressPair& p : stressPairs())
        if (p.word() == text) return setPair(p);
    for (const StressGroup& g : stressGroups())
        for (const StressWord& w : g.parsed())
            if (w.word().toLower() == text) {
                group_ = &g;
                return setWord(w);
            }
}

QWidget* OralTool::soundCard(const Phoneme& sound, const QString& label) {
    auto* head = new QWidget;
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new StyledLabel(sound.slashed(), ipa(argb(kRed), 34, 700)), 0, Qt::AlignTop);
    auto* description = wrappedText(sound.description, Qb::text(argb(kBody)));
    description->setContentsMargins(0, 6, 0, 0);
    row->addWidget(description, 1, Qt::AlignTop);
    QList<QWidget*> examples;
    for (const Marked& m : sound.marked())
        examples << new MarkedText(m.spans(), TextStyle{16.5, 500, std::nullopt, std::nullopt, {}, argb(kInk)},
                                   {.colour = argb(kRed), .underline = true});
    for (QWidget* e : examples) static_cast<QLabel*>(e)->setWordWrap(false);
    const bool consonant = sound.isConsonant();
    QList<QWidget*> items{new LabMark(label, head), dividerBand(),
                          new StyledLabel(consonant ? QStringLiteral("SPELT AS IN") : QStringLiteral("AS IN"), Qb::label()),
                          gap(6),
                          new LabMark(consonant ? QStringLiteral("Spelt as in") : QStringLiteral("As in"), wrapOf(examples, 14, 6))};
    if (!sound.note.isEmpty()) items << gap(10) << small(sound.note, kBody);
    return new Panel(column(items));
}

QList<QWidget*> OralTool::vowelsLeft() {
    QList<QWidget*> pure, glides;
    for (const Phoneme& v : vowels())
        (v.kind == SoundKind::pure ? pure : glides) << chip(v.slashed(), &v == vowel_, [this, &v] { setVowel(v); }, true);
    return {choiceSection(QStringLiteral("PURE VOWELS (12)"), pure), choiceSection(QStringLiteral("DIPHTHONGS (8)"), glides),
            soundCard(*vowel_, QStringLiteral("The vowel")), gap(12),
            small(u8("The ː mark means long. RP English has 12 pure vowels (monophthongs) and 8 diphthongs, which glide from "
                     "one vowel to another: with the 24 consonants, 44 sounds in all."))};
}

QList<QWidget*> OralTool::consonantsLeft() {
    QList<QWidget*> chips;
    for (const Phoneme& c : consonants()) chips << chip(c.slashed(), &c == consonant_, [this, &c] { setConsonant(c); }, true);
    return {choiceSection(QStringLiteral("THE 24 CONSONANTS"), chips), soundCard(*consonant_, QStringLiteral("The consonant")),
            gap(12),
            small(u8("Voiced sounds make the vocal cords vibrate (put a hand on your throat for /z/); voiceless ones do not "
                     "(/s/). Most come in pairs that differ only in voicing: /p b/, /t d/, /k ɡ/, /f v/, /θ ð/, /s z/, /ʃ ʒ/, "
                     "/tʃ dʒ/."))};
}

QWidget* OralTool::consonantTable() {
    auto* table = new GridLines;
    auto* grid = new QGridLayout(table);
    table->grid = grid;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(headCell(QString(), Qt::AlignLeft), 0, 0);
    grid->setColumnStretch(0, 125);
    for (qsizetype c = 0; c < places().size(); ++c) {
        grid->addWidget(headCell(places()[c], Qt::AlignHCenter), 0, int(c) + 1);
        grid->setColumnStretch(int(c) + 1, 100);
    }
    for (qsizetype r = 0; r < manners().size(); ++r) {
        grid->addWidget(headCell(manners()[r], Qt::AlignLeft), int(r) + 1, 0);
        for (qsizetype c = 0; c < places().size(); ++c) {
            auto* cell = new QWidget;
            auto* row = new QHBoxLayout(cell);
            row->setContentsMargins(3, 10, 3, 10);
            row->setSpacing(4);
            row->addStretch(1);
            for (const Phoneme* p : consonantsAt(places()[c], manners()[r])) {
                auto* box = new ConsonantBox(*p, p == consonant_);
                connect(box, &QAbstractButton::clicked, this, [this, p] { setConsonant(*p); });
                row->addWidget(box);
            }
            row->addStretch(1);
            grid->addWidget(cell, int(r) + 1, int(c) + 1);
        }
    }
    auto* out = column({small(QStringLiteral("Where the sound is made (across) and how (down). Voiceless in grey, voiced in black.")),
                        gap(10), table, gap(10),
                        small(QStringLiteral("/w/ is labial-velar: the lips round while the back of the tongue rises, so it "
                                             "sits under bilabial here."))});
    static_cast<QVBoxLayout*>(out->layout())->addStretch(1);
    return out;
}

QList<QWidget*> OralTool::spellingsLeft() {
    QList<QWidget*> chips;
    for (const SpellingGroup& g : spellingGroups()) chips << chip(g.letters, &g == spelling_, [this, &g] { setSpelling(g); });
    const QString title = u'"' + spelling_->letters + QStringLiteral("\" spells ") + QString::number(spelling_->sounds.size()) +
                          QStringLiteral(" sounds");
    auto* sounds = column({wrappedText(title, TextStyle{17, 700, std::nullopt, std::nullopt, {}, argb(kInk)}), gap(6),
                           wrappedText(spelling_->note, Qb::text(argb(kBody)))});
    return {choiceSection(QStringLiteral("THE SPELLING"), chips), new Panel(new LabMark(QStringLiteral("Its sounds"), sounds)),
            gap(12),
            small(QStringLiteral("English spelling does not show sound one to one: the same letters spell different sounds, and "
                                 "the same sound has many spellings. Learn words in families."))};
}

QWidget* OralTool::spellingCards() {
    QList<QWidget*> cards;
    for (const auto& [word, symbol] : spelling_->sounds) {
        auto* content = column({new MarkedText(Marked{word}.spans(), TextStyle{24, 600, std::nullopt, std::nullopt, {}, argb(kInk)},
                                               {.colour = argb(kRed), .underline = true}),
                                gap(6), new StyledLabel(u'/' + symbol + u'/', ipa(argb(kRed), 20, 700))});
        auto* card = new Panel(content, QMargins(14, 14, 14, 14), argb(0xFFFFF1F2), argb(0xFFFECDD3), 12);
        card->setFixedWidth(170);
        cards << card;
    }
    auto* out = column({wrapOf(cards, 12, 12)});
    static_cast<QVBoxLayout*>(out->layout())->addStretch(1);
    return out;
}

QList<QWidget*> OralTool::stressLeft() {
    QList<QWidget*> groups;
    for (const StressGroup& g : stressGroups())
        groups << chip(g.title, !pair_ && &g == group_, [this, &g] { setGroup(g); });
    groups << chip(kNounOrVerb, pair_ != nullptr, [this] { showPairs(); });
    auto* field = new QLineEdit;
    field->setAccessibleName(QStringLiteral("The word"));
    field->setPlaceholderText(QStringLiteral("type one from the list"));
    field->setToolTip(QStringLiteral("The word"));
    connect(field, &QLineEdit::returnPressed, this, [this, field] {
        const QString text = field->text();
        field->clear();
        lookUp(text);
    });
    wordField_ = field;
    QList<QWidget*> words;
    if (pair_) {
        for (const StressPair& p : stressPairs()) words << chip(p.word(), &p == pair_, [this, &p] { setPair(p); });
    } else {
        for (const StressWord& w : group_->parsed())
            words << chip(w.word(), w.word() == word_.word(), [this, w] { setWord(w); });
    }
    auto* tile = new ResultTile(QStringLiteral("Stress"),
                                pair_ ? pair_->nounWord().pattern() + QStringLiteral(" / ") + pair_->verbWord().pattern()
                                      : word_.pattern(),
                                pair_ ? QStringLiteral("noun first, verb second")
                                      : word_.dotted() + QStringLiteral(": on the ") + ordinal(word_.stressed) +
                                            QStringLiteral(" syllable"),
                                argb(kRed));
    auto* rule = new LabMark(QStringLiteral("The rule"), small(pair_ ? kPairsRule : group_->rule, kBody));
    // The field's label stands over it, where the lab's pointer finds it.
    auto* labelled = column({new StyledLabel(QStringLiteral("The word"), Qb::small()), gap(4), field});
    return {choiceSection(QStringLiteral("THE WORDS"), groups), labelled, gap(10), wrapOf(words, 6, 6), gap(12),
            new Panel(column({tile, dividerBand(), rule}))};
}

QWidget* OralTool::stressBig() {
    QList<QWidget*> items;
    const auto bodyText = [](const QString& s) -> QWidget* { return wrappedText(s, Qb::text(argb(kBody))); };
    if (pair_) {
        const QString upper = pair_->word().toUpper();
        items = {new StyledLabel(upper + QStringLiteral(": NOUN"), Qb::label()), gap(8), syllables(pair_->nounWord(), 30),
                 gap(8), bodyText(pair_->nounSentence), gap(18), new StyledLabel(upper + QStringLiteral(": VERB"), Qb::label()),
                 gap(8), syllables(pair_->verbWord(), 30), gap(8), bodyText(pair_->verbSentence)};
    } else {
        items = {new StyledLabel(word_.word() + QStringLiteral(": ") + QString::number(word_.syllables.size()) +
                                     QStringLiteral(" syllables"),
                                 Qb::label()),
                 gap(10), syllables(word_), gap(14),
                 bodyText(u8("The stressed syllable is louder, longer and higher; the others are weaker, often with /ə/."))};
    }
    auto* out = column(items);
    static_cast<QVBoxLayout*>(out->layout())->addStretch(1);
    return out;
}

QList<QWidget*> OralTool::emphasisLeft() {
    QList<QWidget*> sentences, words;
    for (const EmphaticSentence& s : emphaticSentences())
        sentences << chip(s.sentence, &s == sentence_, [this, &s] { setSentence(s); });
    const EmphasisRecord& shown = emphasis();
    for (const EmphasisRecord& r : sentence_->records)
        words << chip(r.word, r.word == stressed_, [this, word = r.word] { setStressed(word); });
    return {choiceSection(QStringLiteral("THE SENTENCE"), sentences), choiceSection(QStringLiteral("STRESS THE WORD"), words),
            new Panel(column({new ResultTile(QStringLiteral("It answers"), shown.question, std::nullopt, argb(kRed)), gap(8),
                              new ResultTile(QStringLiteral("It means"), shown.meaning, std::nullopt, argb(kInk))})),
            gap(12),
            small(QStringLiteral("Emphatic (contrastive) stress falls on the word that carries the new or contrasting "
                                 "information. In the exam, the word in capitals is stressed: choose the question the "
                                 "sentence answers."))};
}

QWidget* OralTool::emphasisBig() {
    QList<QWidget*> tokens;
    for (const QString& token : sentence_->sentence.split(u' ')) {
        QString bare = token;
        bare.remove(u'.').remove(u',').remove(u'?');
        const bool stressed = bare == stressed_;
        tokens << new StyledLabel(stressed ? token.toUpper() : token,
                                  stressed ? TextStyle{40, 800, std::nullopt, std::nullopt, {}, argb(kRed)}
                                           : TextStyle{26, 500, std::nullopt, std::nullopt, {}, argb(kBody)});
    }
    auto* out = column({new StyledLabel(QStringLiteral("SPOKEN"), Qb::label()), gap(10), wrapOf(tokens, 10, 10, true), gap(22),
                        new StyledLabel(QStringLiteral("IT ANSWERS"), Qb::label()), gap(6),
                        wrappedText(emphasis().question, TextStyle{20, 600, std::nullopt, std::nullopt, {}, argb(kInk)})});
    static_cast<QVBoxLayout*>(out->layout())->addStretch(1);
    return out;
}

void OralTool::rebuild() {
    // Every change remakes the mode's column and panel from the state (a
    // change of mode made them already, but a set may follow it before this
    // turn). Practice keeps itself.
    if (screen_->mode() != kPractise) screen_->remakeKeepingScroll();
    screen_->refresh();
}

std::vector<LabControl> OralTool::labControls() const {
    auto* self = const_cast<OralTool*>(this);
    LabOptions vowelOptions, consonantOptions, spellingOptions, sentenceOptions, stressedOptions;
    for (const Phoneme& v : vowels()) vowelOptions.emplace_back(v.key, v.slashed());
    for (const Phoneme& c : consonants()) consonantOptions.emplace_back(c.key, c.slashed());
    for (const SpellingGroup& g : spellingGroups()) spellingOptions.emplace_back(g.key, g.letters);
    for (const EmphaticSentence& s : emphaticSentences()) {
        sentenceOptions.emplace_back(s.key, s.sentence);
        for (const EmphasisRecord& r : s.records) stressedOptions.emplace_back(r.word, r.word);
    }
    LabOptions groupOptions;
    for (const StressGroup& g : stressGroups()) groupOptions.emplace_back(g.key, g.title);
    groupOptions.emplace_back(QStringLiteral("pairs"), kNounOrVerb);
    return {
        screen_->modeControl(),
        LabControl::choice({.id = QStringLiteral("vowel"), .label = QStringLiteral("The vowel"),
                            .value = [self] { return self->vowel_->key; }, .options = vowelOptions,
                            .set = [self](const QString& v) {
                                if (const Phoneme* p = Phoneme::byKey(v)) self->setVowel(*p);
                            },
                            .mode = kVowels}),
        LabControl::choice({.id = QStringLiteral("consonant"), .label = QStringLiteral("The consonant"),
                            .value = [self] { return self->consonant_->key; }, .options = consonantOptions,
                            .set = [self](const QString& v) {
                                if (const Phoneme* p = Phoneme::byKey(v)) self->setConsonant(*p);
                            },
                            .mode = kConsonants}),
        LabControl::choice({.id = QStringLiteral("spelling"), .label = QStringLiteral("The spelling"),
                            .value = [self] { return self->spelling_->key; }, .options = spellingOptions,
                            .set = [self](const QString& v) {
                                if (const SpellingGroup* g = SpellingGroup::byKey(v)) self->setSpelling(*g);
                            },
                            .mode = kSpellings}),
        LabControl::choice({.id = QStringLiteral("group"), .label = QStringLiteral("The words"),
                            .value = [self] { return self->pair_ ? QStringLiteral("pairs") : self->group_->key; },
                            .options = groupOptions,
                            .set = [self](const QString& v) {
                                if (v == QLatin1String("pairs")) self->showPairs();
                                else if (const StressGroup* g = StressGroup::byKey(v)) self->setGroup(*g);
                            },
                            .mode = kStress}),
        LabControl::text({.id = QStringLiteral("word"), .label = QStringLiteral("The word"),
                          .value = [self] { return self->pair_ ? self->pair_->word() : self->word_.word(); },
                          .set = [self](const QString& v) { self->lookUp(v); }, .mode = kStress}),
        LabControl::choice({.id = QStringLiteral("sentence"), .label = QStringLiteral("The sentence"),
                            .value = [self] { return self->sentence_->key; }, .options = sentenceOptions,
                            .set = [self](const QString& v) {
                                if (const EmphaticSentence* s = EmphaticSentence::byKey(v)) self->setSentence(*s);
                            },
                            .mode = kEmphasis}),
        LabControl::choice({.id = QStringLiteral("stressed"), .label = QStringLiteral("The stressed word"),
                            .value = [self] { return self->stressed_; }, .options = stressedOptions,
                            .set = [self](const QString& v) {
                                if (const auto found = EmphaticSentence::find(v)) {
                                    self->sentence_ = found->sentence;
                                    self->setStressed(v);
                                }
                            },
                            .mode = kEmphasis}),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> OralTool::labReadings() const {
    const auto s = [](const QString& text) { return Json(text.toStdString()); };
    QObject* bench = screen_->panel();
    QStringList spellings;
    for (const auto& [word, symbol] : spelling_->sounds) spellings << withoutBrackets(word) + QStringLiteral(" /") + symbol + u'/';
    const QString stress =
        pair_ ? QStringLiteral("noun ") + pair_->nounWord().pattern() + QStringLiteral(" (\"") + pair_->nounSentence +
                    QStringLiteral("\"), verb ") + pair_->verbWord().pattern() + QStringLiteral(" (\"") + pair_->verbSentence +
                    QStringLiteral("\")")
              : word_.dotted() + QStringLiteral(": ") + word_.pattern() + QStringLiteral(", on the ") + ordinal(word_.stressed) +
                    QStringLiteral(" syllable");
    const Phoneme& c = *consonant_;
    std::vector<LabReading> readings{
        {.id = "vowel_sound", .label = "The vowel", .value = s(soundText(*vowel_)), .mode = kVowels},
        {.id = "vowel_examples", .label = "As in", .value = s(examplesText(*vowel_)), .mode = kVowels},
        {.id = "chart", .label = "The vowel chart",
         .value = s(vowel_->kind == SoundKind::diphthong
                        ? QStringLiteral("the glide of ") + vowel_->slashed() + QStringLiteral(" drawn as an arrow")
                        : vowel_->slashed() + QStringLiteral(" marked where the tongue is")),
         .mode = kVowels, .anchor = bench},
        {.id = "consonant_sound", .label = "The consonant", .value = s(soundText(c)), .mode = kConsonants},
        {.id = "consonant_examples", .label = "Spelt as in", .value = s(examplesText(c)), .mode = kConsonants},
        {.id = "table", .label = "The consonant table",
         .value = s(c.slashed() + QStringLiteral(" is ") +
                    (c.voiced.value_or(false) ? QStringLiteral("voiced") : QStringLiteral("voiceless")) +
                    QStringLiteral(", ") + c.place + QStringLiteral(", ") + c.manner),
         .mode = kConsonants, .anchor = bench},
        {.id = "spelling_sounds", .label = "Its sounds", .value = s(spellings.join(QStringLiteral(", "))), .mode = kSpellings},
        {.id = "stress", .label = "Stress", .value = s(stress), .mode = kStress},
        {.id = "rule", .label = "The rule", .value = s(pair_ ? kPairsRule : group_->rule), .mode = kStress},
        {.id = "answers", .label = "It answers", .value = s(emphasis().question), .mode = kEmphasis},
        {.id = "means", .label = "It means",
         .value = s(sentence_->withStress(stressed_) + QStringLiteral(": ") + emphasis().meaning), .mode = kEmphasis},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> OralTool::labDemos() const {
    return {
        {QStringLiteral("Long and short vowels, and glides"),
         {demoStep("/iː/ is long: the tongue high at the front, the lips spread. Seat, key, people, field.",
                   {{"mode", "vowels"}, {"vowel", "ee"}}, nullptr, "vowel_examples"),
          demoStep("/ɪ/ is short and more relaxed: sit, busy, women. Ship, not sheep.", {{"vowel", "i"}}, nullptr, "chart",
                   "think"),
          demoStep("A diphthong glides from one vowel to another: /aɪ/ starts open and moves up towards /ɪ/. My, high, buy, "
                   "island.",
                   {{"vowel", "ai"}}, nullptr, "chart", "proud")}},
        {QStringLiteral("One spelling, many sounds"),
         {demoStep("The letters ea make seven different sounds: seat, head, great, heart, earth, ear, bear.",
                   {{"mode", "spellings"}, {"spelling", "ea"}}, nullptr, "spelling_sounds"),
          demoStep("And ough makes six: though, through, cough, bought, bough, tough.", {{"spelling", "ough"}}, nullptr,
                   "spelling_sounds", "think"),
          demoStep("The -ed of the past: /t/ in walked, /d/ in played, /ɪd/ in wanted.", {{"spelling", "ed"}}, nullptr,
                   "spelling_sounds", "proud")}},
        {QStringLiteral("Word stress"),
         {demoStep("Record is a noun stressed on the first syllable, REcord; as a verb it moves to the second, reCORD.",
                   {{"mode", "stress"}, {"group", "pairs"}, {"word", "record"}}, nullptr, "stress"),
          demoStep("Photography: pho·TOG·ra·phy. Words ending -graphy are stressed on the syllable before it.",
                   {{"group", "long"}, {"word", "photography"}}, nullptr, "stress", "think"),
          demoStep("Add -ic and the stress moves: pho·to·GRAPH·ic, on the syllable before -ic.", {{"word", "photographic"}},
                   nullptr, "rule", "proud")}},
        {QStringLiteral("Emphatic stress"),
         {demoStep("Ade bought a new car yesterday. Stress ADE, and the sentence answers: who bought a new car yesterday?",
                   {{"mode", "emphasis"}, {"sentence", "car"}, {"stressed", "Ade"}}, nullptr, "answers"),
          demoStep("Stress CAR instead: now it answers, did Ade buy a new bus? It was a car.", {{"stressed", "car"}}, nullptr,
                   "answers", "think"),
          demoStep("Stress BOUGHT: he bought it; he did not borrow it.", {{"stressed", "bought"}}, nullptr, "means",
                   "proud")}},
    };
}

} // namespace qb::oral
