#include "quillbrook_desktop/screens/tools/government/government_tool.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/government/government_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/column_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace qb::government {

namespace {

const QString kLaw = QStringLiteral("law");
const QString kChecks = QStringLiteral("checks");
const QString kElections = QStringLiteral("elections");
const QString kPractise = QStringLiteral("practise");

constexpr QRgb kGovGreen = 0xFF008751;
constexpr QRgb kTextInk = 0xFF0E1233;
constexpr QRgb kTextBody = 0xFF3B4170;
constexpr QRgb kRightGreen = 0xFF05603A;
constexpr QRgb kWrongRed = 0xFFC01048;

QColor qcolour(QRgb c) { return QColor::fromRgba(c); }
Json jsonText(const QString& value) { return Json(value.toStdString()); }

const QString kSenateChip = s("The Senate");
const QString kHouseChip = s("The House of Representatives");
const QString kPassesChip = s("Passed at second reading");
const QString kDefeatedChip = s("Defeated at second reading");
const QString kAsIsChip = s("Passed as it is");
const QString kAmendedChip = s("Passed with amendments");
const QString kSignsChip = s("Signs it");
const QString kWithholdsChip = s("Withholds assent");
const QString kPresidentialChip = s("Presidential (Nigeria)");
const QString kParliamentaryChip = s("Parliamentary (Britain)");

double easeInOutCubic(double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }

QString swingText(int points) {
    const QString number = points >= 1 ? s("+") + num(points) : points < 0 ? s("−") + num(-points) : num(points);
    return number + s(" points");
}

// A filled 6-px circle, 6 px down: a feature's bullet.
class Bullet : public QWidget {
public:
    Bullet() { setFixedSize(6, 12); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(qcolour(kGovGreen));
        p.drawEllipse(QRectF(0, 6, 6, 6));
    }
};

QWidget* featureList(const QStringList& features) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const QString& feature : features) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(new Bullet, 0, Qt::AlignTop);
        line->addWidget(wrappedText(feature, Qb::small(qcolour(kTextBody))), 1);
        column->addWidget(row);
    }
    return box;
}

// A small square in a party's colour.
class PartySwatch : public QWidget {
public:
    explicit PartySwatch(int party) : party_(party) { setFixedSize(12, 12); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(qcolour(partyColour(party_)));
        p.drawRoundedRect(QRectF(0, 0, 12, 12), 3, 3);
    }

private:
    int party_;
};

StyledLabel* boxed(const QString& text, const TextStyle& style, int width) {
    auto* label = new StyledLabel(text, style);
    label->setFixedWidth(width);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

void Glide::aim(double target, qint64 now, bool motion) {
    if (!motion) {
        value = from = to = target;
        moving = false;
        return;
    }
    if (target == to && (moving || value == target)) return;
    from = value;
    to = target;
    startMs = now;
    moving = value != target;
}

void Glide::step(qint64 now) {
    if (!moving) return;
    const double t = durationMs > 0 ? std::clamp(double(now - startMs) / durationMs, 0.0, 1.0) : 1.0;
    value = from + (to - from) * easeInOutCubic(t);
    if (t >= 1) {
        value = to;
        moving = false;
    }
}

GovernmentTool::GovernmentTool(std::uint64_t seed, TickerFactory tickers, const Clock* clock, QWidget* parent)
    : View(parent), ToolLab(this), clock_(clock ? clock : &Clock::system()),
      frames_([this](qint64) { onFrame(); }, std::move(tickers), clock) {
    practice_ = new PracticeState({.form = PracticeForm::ChoiceOnly,
                                   .next = practiceMaker(&GovQuestion::random),
                                   .workingAfterPick = true},
                                  seed, this);
    watch(practice_);
    screen_ = new ToolScreen(
        {.title = s("Government in action"),
         .subtitle = s("How a bill becomes law in the National Assembly, checks and balances between the arms of "
                       "government, and votes turned into seats"),
         .colour = qcolour(kGovGreen),
         .icon = s("account_balance"),
         .modes = {{.name = kLaw,
                    .label = s("Laws"),
                    .left = [this] { return lawLeft(); },
                    .paint = areaPainter(
                        [this](QPainter& p, const QSizeF& size) { paintBill(p, size, bill_, marker_.value); })},
                   {.name = kChecks,
                    .label = s("Checks"),
                    .left = [this] { return checksLeft(); },
                    .right = [this] { return checksRight(); },
                    .ownRight = true},
                   {.name = kElections,
                    .label = s("Elections"),
                    .left = [this] { return electionsLeft(); },
                    .paint = areaPainter([this](QPainter& p, const QSizeF& size) {
                        paintElection(p, size, election(), system_);
                    })},
                   practiseMode(*practice_, {.inkWhenAnswered = true})},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

GovernmentTool::~GovernmentTool() {
    frames_.stop();
    labDetach();
}

void GovernmentTool::setFrames(TickerFactory tickers, const Clock* clock) {
    clock_ = clock ? clock : &Clock::system();
    frames_.setSources(std::move(tickers), clock);
    marker_.aim(marker_.to, nowMs(), false);
    morph_.aim(morph_.to, nowMs(), false);
}

qint64 GovernmentTool::nowMs() const { return clock_->monotonicMs(); }

ToolCanvas* GovernmentTool::checksCanvas() const { return checksCanvas_; }

void GovernmentTool::changeBill(const std::function<void(Bill&)>& update) {
    bill_.change(update);
    changed();
}

void GovernmentTool::step() {
    bill_.next();
    changed();
}

void GovernmentTool::toEnd() {
    bill_.toEnd();
    changed();
}

void GovernmentTool::restart() {
    bill_.restart();
    changed();
}

void GovernmentTool::setPresidential(bool presidential) {
    presidential_ = presidential;
    changed();
}

void GovernmentTool::setArm(Arm arm) {
    arm_ = arm;
    changed();
}

void GovernmentTool::setResult(const QString& key) {
    const auto& presets = ElectionResult::presets();
    for (std::size_t i = 0; i < presets.size(); ++i)
        if (presets[i].key == key) result_ = int(i);
    changed();
}

void GovernmentTool::setSwing(double points) {
    swing_ = safeClamp(std::round(points), -5, 5);
    changed();
}

void GovernmentTool::setSystem(VoteSystem system) {
    system_ = system;
    changed();
}

QWidget* GovernmentTool::bench() const {
    if (screen_->mode() == kChecks) return checksPanel_;
    return screen_->panel();
}

// --- Laws ------------------------------------------------------------------

QList<QWidget*> GovernmentTool::lawLeft() {
    auto* buttons = new QWidget;
    auto* wrap = new WrapLayout(8, 6, buttons);
    auto* next = kindButton(s("Next stage"), ButtonKind::filled);
    auto* end = kindButton(s("To the end"), ButtonKind::outlined);
    auto* again = kindButton(s("Start again"), ButtonKind::text);
    connect(next, &QPushButton::clicked, this, [this] { step(); });
    connect(end, &QPushButton::clicked, this, [this] { toEnd(); });
    connect(again, &QPushButton::clicked, this, [this] { restart(); });
    for (QPushButton* b : {next, end, again}) wrap->addWidget(b);

    whereTile_ = new ResultTile(s("Where the bill is"), {}, QString(), qcolour(kGovGreen));
    statusTile_ = new ResultTile(s("The bill"), {}, std::nullopt, qcolour(kTextInk));
    auto* tiles = new Panel(stackedColumn({{0, whereTile_}, {0, dividerBand()}, {0, statusTile_}}));

    auto section = [this](const QString& title, const QString& yes, const QString& no, auto set) {
        return choiceSection(title, {sectionChip(yes, false, [this, set] { changeBill([set](Bill& b) { set(b, true); }); }),
                                     sectionChip(no, false, [this, set] { changeBill([set](Bill& b) { set(b, false); }); })});
    };
    startChips_ = section(s("IT STARTS IN"), kSenateChip, kHouseChip, [](Bill& b, bool v) { b.startsInSenate = v; });
    secondChips_ = section(s("SECOND READING"), kPassesChip, kDefeatedChip, [](Bill& b, bool v) { b.passesSecondReading = v; });
    otherChips_ = section(s("THE OTHER HOUSE"), kAsIsChip, kAmendedChip, [](Bill& b, bool v) { b.amended = !v; });
    presidentChips_ = section(s("THE PRESIDENT"), kSignsChip, kWithholdsChip, [](Bill& b, bool v) { b.presidentSigns = v; });

    senateRow_ = new SliderRow({.label = s("Senators voting again"), .min = 0, .max = kSenators, .divisions = kSenators,
                                .colour = qcolour(0xFFB91C1C), .onChanged = [this](double v) {
                                    changeBill([v](Bill& b) { b.senateVotes = int(std::lround(v)); });
                                }});
    repsRow_ = new SliderRow({.label = s("Representatives voting again"), .min = 0, .max = kRepresentatives,
                              .divisions = kRepresentatives, .colour = qcolour(0xFF15803D), .onChanged = [this](double v) {
                                  changeBill([v](Bill& b) { b.repsVotes = int(std::lround(v)); });
                              }});
    auto* needed = new LabMark(s("To pass it again"),
                               wrappedText(s("Two-thirds of each house is needed: 73 of the 109 senators and 240 of the "
                                             "360 representatives."),
                                           Qb::small(qcolour(kTextBody))));
    fill();
    return {buttons,
            stackedColumn({{4, tiles}}),
            stackedColumn({{6, startChips_}}),
            secondChips_,
            otherChips_,
            presidentChips_,
            new StyledLabel(s("IF THE PRESIDENT WITHHOLDS ASSENT"), Qb::label()),
            senateRow_,
            repsRow_,
            needed,
            wrappedText(s("An executive bill comes from the President's side (the budget is the Appropriation Bill); a "
                          "private member's bill from a member. A State House of Assembly has one chamber: its bills go "
                          "to the governor, and a two-thirds vote of the House overrides the governor in the same way."),
                        Qb::small())};
}

// --- Checks ----------------------------------------------------------------

QList<QWidget*> GovernmentTool::checksLeft() {
    systemChips_ = choiceSection(s("THE SYSTEM"), {sectionChip(kPresidentialChip, false, [this] { setPresidential(true); }),
                                                   sectionChip(kParliamentaryChip, false, [this] { setPresidential(false); })});
    QList<QWidget*> arms;
    for (Arm a : kArms) arms << sectionChip(label(a), false, [this, a] { setArm(a); });
    armChips_ = choiceSection(s("CHECKS BY"), arms);
    powersTile_ = new ResultTile(s("The powers"), {}, QString(), qcolour(kGovGreen));
    featuresHeading_ = new StyledLabel({}, Qb::label());
    presidentialBox_ = featureList(presidentialFeatures());
    parliamentaryBox_ = featureList(parliamentaryFeatures());
    fill();
    return {systemChips_,
            armChips_,
            new Panel(new LabMark(s("The system"), powersTile_)),
            stackedColumn({{6, featuresHeading_}, {6, presidentialBox_}, {0, parliamentaryBox_}}),
            stackedColumn({{8, wrappedText(s("Separation of powers was set out by Montesquieu in The Spirit of the Laws (1748): when one person "
                          "or body holds all three powers, liberty is lost. Checks and balances let each arm limit the "
                          "others. Nigeria was parliamentary in the First Republic (1960–66) and has been presidential in "
                          "1979–83 and since 1999."),
                        Qb::small())}})};
}

QWidget* GovernmentTool::checksRight() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    checksCanvas_ = new ToolCanvas(
        areaPainter([this](QPainter& p, const QSizeF& size) { paintChecks(p, size, arm_, morph_.value); }));
    column->addWidget(checksCanvas_, 5);
    column->addWidget(dividerBand());
    auto* list = new QWidget;
    sections_ = new QVBoxLayout(list);
    sections_->setContentsMargins(0, 0, 0, 0);
    sections_->setSpacing(4);
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(list);
    list->setAutoFillBackground(false);
    column->addWidget(area, 4);
    checksPanel_ = new Panel(content);
    sectionsShown_.clear();
    fillSections();
    return checksPanel_;
}

void GovernmentTool::fillSections() {
    if (!sections_) return;
    const QString key = armName(arm_) + u'/' + num(presidential_);
    if (key == sectionsShown_) return;
    sectionsShown_ = key;
    while (QLayoutItem* item = sections_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const auto checks = PowerCheck::by(arm_, presidential_);
    for (Arm other : kArms) {
        if (other == arm_) continue;
        sections_->addWidget(new StyledLabel(label(arm_).toUpper() + s(" CHECKS ") + label(other).toUpper(), Qb::label()));
        if (!presidential_ && arm_ == Arm::judiciary && other == Arm::legislature)
            sections_->addWidget(
                wrappedText(s("None: parliamentary supremacy. No court can set aside an Act of Parliament."), Qb::small(qcolour(kWrongRed))));
        for (const PowerCheck& c : checks) {
            if (c.target != other) continue;
            auto* line = new QLabel(s("<span style=\"font-weight:700;color:#0E1233\">") + c.title.toHtmlEscaped() +
                                    s(": </span><span style=\"color:#3B4170\">") + c.text.toHtmlEscaped() + s("</span>"));
            line->setTextFormat(Qt::RichText);
            line->setWordWrap(true);
            TextStyle style = Qb::text();
            style.size = 13.5;
            line->setFont(style.font());
            sections_->addWidget(line);
        }
        sections_->addSpacing(6);
    }
    sections_->addStretch(1);
}

// --- Elections -------------------------------------------------------------

QList<QWidget*> GovernmentTool::electionsLeft() {
    QList<QWidget*> results, systems;
    for (const ElectionResult& r : ElectionResult::presets()) {
        const QString key = r.key;
        results << sectionChip(r.title, false, [this, key] { setResult(key); });
    }
    resultChips_ = choiceSection(s("THE RESULT"), results);
    blurb_ = wrappedText({}, Qb::small(qcolour(kTextBody)));
    swingRow_ = new SliderRow({.label = s("Swing from A to B"), .min = -5, .max = 5, .divisions = 10,
                               .colour = qcolour(kGovGreen), .onChanged = [this](double v) { setSwing(v); }});
    for (VoteSystem v : kVoteSystems) systems << sectionChip(label(v), false, [this, v] { setSystem(v); });
    systemChoice_ = choiceSection(s("THE ELECTORAL SYSTEM"), systems);

    auto* header = new QWidget;
    auto* headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->addWidget(new StyledLabel(s("PARTY"), Qb::label()), 1);
    headRow->addWidget(boxed(s("VOTES"), Qb::label(), 90));
    headRow->addWidget(boxed(s("SEATS"), Qb::label(), 80));
    QList<std::pair<int, QWidget*>> rows{{0, header}};
    for (int p = 0; p < kParties; ++p) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(new PartySwatch(p));
        line->addWidget(new StyledLabel(s("Party ") + partyLetter(p), Qb::text(qcolour(kTextInk)).withWeight(600)), 1);
        shares_[std::size_t(p)] = boxed({}, Qb::text(qcolour(kTextBody)), 90);
        seats_[std::size_t(p)] = boxed({}, Qb::text(qcolour(kTextInk)).withSize(16).withWeight(800), 80);
        line->addWidget(shares_[std::size_t(p)]);
        line->addWidget(seats_[std::size_t(p)]);
        rows.push_back({p == 0 ? 6 : 4, row});
    }
    ballotsTile_ = new ResultTile(s("Second ballots"), {},
                                  s("Where no party has more than half the votes, the top two meet again; the second ballot "
                                    "is won by the most votes."),
                                  qcolour(kGovGreen));
    ballotsBox_ = stackedColumn({{0, dividerBand()}, {0, ballotsTile_}});
    quotaLine_ = new WorkingLine(s("Electoral quota"), {});
    QList<QWidget*> working{quotaLine_};
    for (int p = 0; p < kParties; ++p) working << (partyLines_[std::size_t(p)] = new WorkingLine(s("Party ") + partyLetter(p), {}));
    largestLine_ = new WorkingLine(s("Largest remainders"), {}, true);
    working << largestLine_;
    auto* workingBox = new QWidget;
    auto* workingColumn = new QVBoxLayout(workingBox);
    workingColumn->setContentsMargins(0, 0, 0, 0);
    workingColumn->setSpacing(4);
    for (QWidget* w : working) workingColumn->addWidget(w);
    prBox_ = stackedColumn({{0, dividerBand()}, {0, new LabMark(s("Proportional representation"), workingBox)}});

    auto* table = new QWidget;
    auto* tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(0);
    for (const auto& [gap, w] : rows) {
        tableColumn->addSpacing(gap);
        tableColumn->addWidget(w);
    }
    tableColumn->addWidget(ballotsBox_);
    tableColumn->addWidget(prBox_);
    auto* marks = new LabMark(s("Share of the votes"), new LabMark(s("Seats"), new Panel(table)));
    explanation_ = wrappedText({}, Qb::small());
    fill();
    return {resultChips_, blurb_, swingRow_, systemChoice_, stackedColumn({{4, marks}}), explanation_};
}

// --- Rebuild -----------------------------------------------------------------

void GovernmentTool::rebuild() {
    fill();
    aimGlides();
    screen_->refresh();
    if (checksCanvas_) checksCanvas_->update();
}

void GovernmentTool::aimGlides() {
    const bool motion = PrefsScope::motionIfProvided(this);
    const qint64 now = nowMs();
    marker_.aim(bill_.stop, now, motion);
    morph_.aim(presidential_ ? 0 : 1, now, motion);
    if (moving())
        frames_.start();
    else
        frames_.stop();
}

void GovernmentTool::onFrame() {
    const qint64 now = nowMs();
    marker_.step(now);
    morph_.step(now);
    // A frame moves the drawings only.
    if (screen_ && screen_->canvas()) screen_->canvas()->update();
    if (checksCanvas_) checksCanvas_->update();
    if (!moving()) frames_.stop();
}

void GovernmentTool::fill() {
    // Laws.
    const BillStage here = bill_.stage();
    if (whereTile_) {
        whereTile_->setValue(here.title);
        whereTile_->setNote(here.text);
        statusTile_->setValue(bill_.status());
        statusTile_->setColour(qcolour(bill_.isLaw() ? kRightGreen : bill_.isDead() ? kWrongRed : kTextInk));
    }
    markChosen(startChips_, bill_.startsInSenate ? kSenateChip : kHouseChip);
    markChosen(secondChips_, bill_.passesSecondReading ? kPassesChip : kDefeatedChip);
    markChosen(otherChips_, bill_.amended ? kAmendedChip : kAsIsChip);
    markChosen(presidentChips_, bill_.presidentSigns ? kSignsChip : kWithholdsChip);
    if (senateRow_) senateRow_->setValue(bill_.senateVotes, num(bill_.senateVotes) + s(" senators"));
    if (repsRow_) repsRow_->setValue(bill_.repsVotes, num(bill_.repsVotes) + s(" members"));

    // Checks.
    markChosen(systemChips_, presidential_ ? kPresidentialChip : kParliamentaryChip);
    markChosen(armChips_, label(arm_));
    if (powersTile_) {
        powersTile_->setValue(presidential_ ? s("Separated") : s("Fused"));
        powersTile_->setNote(presidential_ ? s("Each arm has its own people: a member of the National Assembly made a "
                                               "minister must give up the seat. The President serves a fixed term and "
                                               "cannot dissolve the legislature.")
                                           : s("The Prime Minister and cabinet are members of Parliament and stay in "
                                               "office while it supports them."));
        featuresHeading_->setText(presidential_ ? s("FEATURES OF THE PRESIDENTIAL SYSTEM")
                                                : s("FEATURES OF THE PARLIAMENTARY SYSTEM"));
        presidentialBox_->setVisible(presidential_);
        parliamentaryBox_->setVisible(!presidential_);
    }
    fillSections();

    // Elections.
    const Election e = election();
    const auto won = e.seats(system_);
    markChosen(resultChips_, result().title);
    markChosen(systemChoice_, label(system_));
    if (blurb_) blurb_->setText(result().blurb);
    if (swingRow_) swingRow_->setValue(swing_, swingText(swing()));
    for (int p = 0; p < kParties; ++p) {
        if (shares_[std::size_t(p)]) shares_[std::size_t(p)]->setText(percentText(e.share(p)));
        if (seats_[std::size_t(p)]) seats_[std::size_t(p)]->setText(num(won[std::size_t(p)]));
    }
    if (ballotsBox_) {
        ballotsBox_->setVisible(system_ == VoteSystem::absolute);
        ballotsTile_->setValue(num(e.secondBallots()));
        prBox_->setVisible(system_ == VoteSystem::pr);
        const auto totals = e.totals();
        const auto full = e.fullQuotas();
        const auto left = e.remainders();
        quotaLine_->setText(govNumber(e.total()) + s(" ÷ 10 = ") + govNumber(std::llround(e.quota().value_or(0))));
        for (int p = 0; p < kParties; ++p)
            partyLines_[std::size_t(p)]->setText(govNumber(totals[std::size_t(p)]) + s(" = ") + num(full[std::size_t(p)]) +
                                                 s(" full, ") + govNumber(std::llround(left[std::size_t(p)])) + s(" left"));
        QStringList letters;
        for (int p : e.remainderSeats()) letters << partyLetter(p);
        largestLine_->setText(letters.join(s(", ")));
    }
    if (explanation_)
        explanation_->setText(
            system_ == VoteSystem::simple
                ? s("Simple majority (first past the post): each constituency elects the candidate with the most votes, "
                    "even with less than half. Simple and quick, with one member for each area; but small parties spread "
                    "thinly win few seats, and many votes are wasted.")
            : system_ == VoteSystem::absolute
                ? s("Absolute majority: a winner needs more than half the votes. Where nobody has it, the top two meet "
                    "again in a second ballot (run-off). The winner has wide support, but elections cost more and take "
                    "longer.")
                : s("Proportional representation (the list system): each party wins seats in proportion to its votes. "
                    "The votes are divided by the seats to give the quota; each full quota wins a seat, and the seats "
                    "left go to the largest remainders. Fair to small parties, but it can give weak coalitions."));
}

// --- The lab -----------------------------------------------------------------

std::vector<LabControl> GovernmentTool::labControls() const {
    auto* self = const_cast<GovernmentTool*>(this);
    auto choice = [](const char* id, const char* label, std::function<QString()> value, LabOptions options,
                     std::function<void(const QString&)> set, const QString& mode) {
        return LabControl::choice({.id = s(id), .label = s(label), .value = std::move(value), .options = std::move(options),
                                   .set = std::move(set), .mode = mode});
    };
    auto flag = [self](const char* id, const char* label, const char* yes, const QString& yesLabel, const char* no,
                       const QString& noLabel, std::function<bool(const Bill&)> get, std::function<void(Bill&, bool)> put) {
        const QString yesKey = s(yes);
        return LabControl::choice({.id = s(id), .label = s(label),
                                   .value = [self, get, yesKey, no] { return get(self->bill_) ? yesKey : s(no); },
                                   .options = {{yesKey, yesLabel}, {s(no), noLabel}},
                                   .set = [self, put, yesKey](const QString& v) {
                                       self->changeBill([put, on = v == yesKey](Bill& b) { put(b, on); });
                                   },
                                   .mode = kLaw});
    };
    auto action = [](const char* id, const char* label, std::function<void()> run, const QString& mode) {
        return LabControl::action({.id = s(id), .label = s(label), .run = std::move(run), .mode = mode});
    };
    LabOptions arms, results, systems;
    for (Arm a : kArms) arms.emplace_back(armName(a), label(a));
    for (const ElectionResult& r : ElectionResult::presets()) results.emplace_back(r.key, r.title);
    for (VoteSystem v : kVoteSystems) systems.emplace_back(systemName(v), label(v));
    return {
        screen_->modeControl(),
        flag("start", "Starts in", "senate", kSenateChip, "house", kHouseChip, [](const Bill& b) { return b.startsInSenate; },
             [](Bill& b, bool v) { b.startsInSenate = v; }),
        flag("second", "Second reading", "passes", kPassesChip, "defeated", kDefeatedChip,
             [](const Bill& b) { return b.passesSecondReading; }, [](Bill& b, bool v) { b.passesSecondReading = v; }),
        // "as_is" is the first option, as the chips stand.
        flag("other", "The other house", "as_is", kAsIsChip, "amended", kAmendedChip,
             [](const Bill& b) { return !b.amended; }, [](Bill& b, bool v) { b.amended = !v; }),
        flag("president", "The President", "signs", kSignsChip, "withholds", kWithholdsChip,
             [](const Bill& b) { return b.presidentSigns; }, [](Bill& b, bool v) { b.presidentSigns = v; }),
        LabControl::number({.id = s("senate_votes"), .label = s("Senators voting again"),
                            .value = [self] { return double(self->bill_.senateVotes); }, .min = 0, .max = kSenators,
                            .step = 1, .set = [self](double v) {
                                self->changeBill([v](Bill& b) { b.senateVotes = int(std::lround(v)); });
                            },
                            .unit = s("senators"), .mode = kLaw}),
        LabControl::number({.id = s("reps_votes"), .label = s("Representatives voting again"),
                            .value = [self] { return double(self->bill_.repsVotes); }, .min = 0, .max = kRepresentatives,
                            .step = 1, .set = [self](double v) {
                                self->changeBill([v](Bill& b) { b.repsVotes = int(std::lround(v)); });
                            },
                            .unit = s("members"), .mode = kLaw}),
        action("next", "Next stage", [self] { self->step(); }, kLaw),
        action("end", "To the end", [self] { self->toEnd(); }, kLaw),
        action("restart", "Start again", [self] { self->restart(); }, kLaw),
        choice("system", "The system", [self] { return self->presidential_ ? s("presidential") : s("parliamentary"); },
               {{s("presidential"), kPresidentialChip}, {s("parliamentary"), kParliamentaryChip}},
               [self](const QString& v) { self->setPresidential(v == u"presidential"); }, kChecks),
        choice("arm", "Checks by", [self] { return armName(self->arm_); }, arms,
               [self](const QString& v) {
                   if (const auto a = armNamed(v)) self->setArm(*a);
               },
               kChecks),
        choice("result", "The result", [self] { return self->result().key; }, results,
               [self](const QString& v) { self->setResult(v); }, kElections),
        LabControl::number({.id = s("swing"), .label = s("Swing from A to B"), .value = [self] { return self->swing_; },
                            .min = -5, .max = 5, .step = 1, .set = [self](double v) { self->setSwing(v); },
                            .unit = s("points"), .mode = kElections}),
        choice("voting", "The electoral system", [self] { return systemName(self->system_); }, systems,
               [self](const QString& v) {
                   if (const auto system = systemNamed(v)) self->setSystem(*system);
               },
               kElections),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> GovernmentTool::labReadings() const {
    const auto route = bill_.route();
    const BillStage here = bill_.stage();
    QString status = bill_.status();
    if (!bill_.done()) status += s(", stop ") + num(bill_.stop + 1) + s(" of ") + num(qsizetype(route.size()));
    status += s("; it started in ") + (bill_.startsInSenate ? s("the Senate") : s("the House of Representatives"));
    const bool enough = bill_.overridden();

    QStringList checks;
    for (const PowerCheck& c : PowerCheck::by(arm_, presidential_))
        checks << c.title + s(" (on ") + label(c.target).toLower() + s("): ") + c.text;
    const QString checksText = label(arm_) + s(" (") + body(arm_, presidential_) + s(") ") + role(arm_) +
                               s(". Its checks: ") + checks.join(u' ');
    const QString powers = (presidential_ ? s("Presidential, as in Nigeria: separation of powers")
                                          : s("Parliamentary, as in Britain: fusion of powers")) +
                           s(". ") + (presidential_ ? presidentialFeatures() : parliamentaryFeatures()).join(s("; "));

    const Election e = election();
    const auto won = e.seats(system_);
    QStringList shares, seats, map;
    for (int p = 0; p < kParties; ++p) {
        shares << partyLetter(p) + u' ' + percentText(e.share(p));
        seats << partyLetter(p) + u' ' + num(won[std::size_t(p)]);
    }
    for (int i = 0; i < e.constituencies(); ++i)
        map << num(i + 1) + s(": ") + partyLetter(e.winner(i)) + u' ' + num(e.winnerPercent(i)) + u'%';
    QString seatsText = label(system_) + s(": ") + seats.join(s(", ")) + s(" of 10");
    if (system_ == VoteSystem::absolute) seatsText += s("; second ballots needed in ") + num(e.secondBallots());

    QWidget* anchor = bench();
    std::vector<LabReading> readings{
        {.id = s("where"), .label = s("Where the bill is"), .value = jsonText(here.title + s(": ") + here.text), .mode = kLaw,
         .anchor = anchor},
        {.id = s("status"), .label = s("The bill"), .value = jsonText(status), .mode = kLaw},
        {.id = s("override"), .label = s("To pass it again"),
         .value = jsonText(s("two-thirds of each house: 73 of 109 senators and 240 of 360 representatives; set now ") +
                           num(bill_.senateVotes) + s(" and ") + num(bill_.repsVotes) + s(", ") +
                           (enough ? s("enough") : s("not enough"))),
         .mode = kLaw},
        {.id = s("checks"), .label = s("Checks"), .value = jsonText(checksText), .mode = kChecks, .anchor = anchor},
        {.id = s("powers"), .label = s("The system"), .value = jsonText(powers), .mode = kChecks},
        {.id = s("votes"), .label = s("Share of the votes"),
         .value = jsonText(shares.join(s(", ")) + s(" of ") + govNumber(e.total()) + s(" votes")), .mode = kElections},
        {.id = s("seats"), .label = s("Seats"), .value = jsonText(seatsText), .mode = kElections},
        {.id = s("quota"), .label = s("Proportional representation"), .value = jsonText(quotaWorking(e)),
         .mode = kElections},
        {.id = s("map"), .label = s("The constituencies"), .value = jsonText(map.join(s("; "))), .mode = kElections,
         .anchor = anchor},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> GovernmentTool::labDemos() const {
    return {
        {s("How a bill becomes law"),
         {demoStep("A bill starts in the Senate. First reading: only its title is read, with no debate.",
                   {{"mode", "law"}, {"start", "senate"}, {"second", "passes"}, {"other", "as_is"}, {"president", "signs"}},
                   "restart", "where"),
          demoStep("Second reading: the sponsor explains its principles, and the senators debate them and vote.", {}, "next",
                   "where"),
          demoStep("Committee stage: a committee goes through it clause by clause and amends it.", {}, "next", "where",
                   "think"),
          demoStep("Then the report stage and the third reading; the House of Representatives takes it through the same five "
                   "stages, and the President signs it. It is now an Act.",
                   {}, "end", "status", "proud")}},
        {s("The veto and the override"),
         {demoStep("This time the President withholds assent. The bill is not dead yet.",
                   {{"mode", "law"}, {"second", "passes"}, {"president", "withholds"}, {"senate_votes", "80"},
                    {"reps_votes", "250"}},
                   "end", "override"),
          demoStep("Each house passes it again by two-thirds: 80 senators, more than the 73 needed, and 250 representatives, "
                   "more than the 240 needed. It is law without the President's assent.",
                   {}, nullptr, "status", "proud"),
          demoStep("With only 230 representatives, ten short of 240, the bill dies.", {{"reps_votes", "230"}}, nullptr,
                   "status", "think")}},
        {s("Checks and balances"),
         {demoStep("Nigeria separates the powers: the National Assembly makes laws, the President carries them out, the "
                   "courts interpret them. Each checks the others.",
                   {{"mode", "checks"}, {"system", "presidential"}, {"arm", "legislature"}}, nullptr, "checks"),
          demoStep("The courts can declare a law or an action unconstitutional: judicial review.", {{"arm", "judiciary"}},
                   nullptr, "checks", "think"),
          demoStep("In Britain's parliamentary system the cabinet sits in Parliament, a fusion of powers, and a vote of no "
                   "confidence can remove the government.",
                   {{"system", "parliamentary"}, {"arm", "legislature"}}, nullptr, "powers")}},
        {s("Votes and seats"),
         {demoStep("Party C wins nearly a quarter of the votes, but comes third in every constituency. Under the simple "
                   "majority system it wins no seat at all.",
                   {{"mode", "elections"}, {"result", "third"}, {"swing", "0"}, {"voting", "simple"}}, nullptr, "seats"),
          demoStep("Under proportional representation the 500,000 votes are divided by the 10 seats: a quota of 50,000. Now "
                   "C wins 2 seats.",
                   {{"voting", "pr"}}, nullptr, "quota", "think"),
          demoStep("Here C and D each win 14.3% of the votes. The votes for D are packed into two constituencies, so under "
                   "simple majority D wins two seats and C none.",
                   {{"result", "regional"}, {"voting", "simple"}}, nullptr, "map", "proud")}},
    };
}

} // namespace qb::government
