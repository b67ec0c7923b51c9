#include "quillbrook_desktop/accounts/sign_in_page.h"

#include "quillbrook/core/platform_name.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/exam_server/exam_server_line.h"
#include "quillbrook_desktop/data/account_scope.h"
#include "quillbrook_desktop/theme/box_shadow.h"
#include "quillbrook_desktop/theme/brand.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/focus_ring.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/subject_look.h"
#include "quillbrook_desktop/widgets/made_by_talvero.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/web_links.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb {

namespace {

constexpr const char* kVersionText = "0.9.43";

TextStyle signInStyle(double size, int weight, QColor color) {
    TextStyle style;
    style.size = size;
    style.weight = weight;
    style.color = color;
    return style;
}

TextStyle displayStyle(double size, QColor color) {
    TextStyle style = signInStyle(size, 800, color);
    style.family = QStringLiteral("Bricolage Grotesque");
    style.height = 1.08;
    style.letterSpacing = -0.5;
    return style;
}

// A rounded box of one colour holding an icon and a text.
class SignInNotice : public QWidget {
public:
    SignInNotice(QWidget* parent, StyledLabel** text, QString* icon) : QWidget(parent), icon_(icon) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(icon ? 40 : 14, 12, 14, 12);
        *text = new StyledLabel(QString(), Qb::text(), this);
        (*text)->setWordWrap(true);
        row->addWidget(*text, 1);
        text_ = *text;
    }
    void setColors(QRgb fill, QRgb ink) {
        fill_ = QColor::fromRgba(fill);
        ink_ = QColor::fromRgba(ink);
        text_->setTextStyle(Qb::text(ink_));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(fill_);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        if (icon_ && !icon_->isEmpty()) paintIcon(p, QRectF(14, 13, 18, 18), *icon_, ink_);
    }

private:
    QString* icon_;
    StyledLabel* text_;
    QColor fill_;
    QColor ink_;
};

// The full-width sign-in button: "Sign in" with an arrow, or a small white
// progress circle while busy.
class SignInButton : public QPushButton {
public:
    explicit SignInButton(QWidget* parent) : QPushButton(QStringLiteral("Sign in"), parent) {
        setFixedHeight(52);
        setCursor(Qt::PointingHandCursor);
        spin_ = new QVariantAnimation(this);
        spin_->setStartValue(0.0);
        spin_->setEndValue(360.0);
        spin_->setDuration(900);
        spin_->setLoopCount(-1);
        connect(spin_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    void setBusy(bool busy) {
        busy_ = busy;
        setEnabled(!busy);
        if (busy)
            spin_->start();
        else
            spin_->stop();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor fill = QColor::fromRgba(palette::primary);
        if (underMouse() && !busy_) fill = fill.darker(110);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 14, 14);
        if (busy_) {
            const QRectF circle(width() / 2.0 - 10, height() / 2.0 - 10, 20, 20);
            p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
            const int start = static_cast<int>(-spin_->currentValue().toDouble() * 16);
            p.drawArc(circle, start, 270 * 16);
            return;
        }
        if (showsFocusRing(this)) paintFocusRingOnFill(p, QRectF(rect()), 14, fill);
        const TextStyle style = signInStyle(15, 600, Qt::white);
        const double textWidth = style.measure(text()).width();
        const double total = textWidth + 8 + 18;
        const double left = (width() - total) / 2;
        style.draw(p, QPointF(left, (height() - style.lineHeight()) / 2), text());
        paintIcon(p, QRectF(left + textWidth + 8, (height() - 18) / 2.0, 18, 18), QStringLiteral("arrow_forward"),
                  Qt::white);
    }

private:
    QVariantAnimation* spin_;
    bool busy_ = false;
};

// A button that opens a page of the web site: its text and an open-in-new
// arrow, as a text button or outlined across the full width.
class SignInLinkButton : public QPushButton {
public:
    SignInLinkButton(const QString& text, bool outlined, QWidget* parent)
        : QPushButton(text, parent), outlined_(outlined) {
        setCursor(Qt::PointingHandCursor);
        setFlat(true);
    }
    QSize sizeHint() const override {
        const double w = style().measure(text()).width() + 6 + 16 + 24;
        return {static_cast<int>(std::ceil(w)), outlined_ ? 50 : 36};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = outlined_ ? QColor::fromRgba(palette::ink) : QColor::fromRgba(palette::primary);
        if (outlined_) {
            p.setPen(QPen(QColor::fromRgba(palette::outline), 1));
            p.setBrush(underMouse() ? QColor::fromRgba(palette::page) : QColor(Qt::white));
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        } else if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xFFEEF4FF));
            p.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        const TextStyle text = style().withColor(ink);
        const double total = text.measure(this->text()).width() + 6 + 16;
        const double left = outlined_ ? (width() - total) / 2 : 12;
        text.draw(p, QPointF(left, (height() - text.lineHeight()) / 2), this->text());
        paintIcon(p, QRectF(left + total - 16, (height() - 16) / 2.0, 16, 16), QStringLiteral("open_in_new"), ink);
        paintFocusRingIfFocused(p, this, QRectF(rect()), outlined_ ? 14 : 10);
    }

private:
    static TextStyle style() { return signInStyle(14, 600, QColor()); }
    bool outlined_;
};

// The show-password button at the end of the password field: its icon is a
// child; the button itself draws only its focus.
class EyeButton : public QPushButton {
public:
    explicit EyeButton(QWidget* parent) : QPushButton(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintFocusRingIfFocused(p, this, QRectF(rect()), 10);
    }
};

QPushButton* linkButton(const QString& text, const QString& objectName, ButtonKind kind, QWidget* parent) {
    auto* button = new SignInLinkButton(text, kind == ButtonKind::outlined, parent);
    button->setObjectName(objectName);
    return button;
}

void openOnWebSite(const QString& path) {
    WebLinks::open(WebLinks::sitePage(path));
}

struct Bubble {
    const char* subject;
    double x;
    double y;
    double size;
    double tilt;
    double phase;
};

constexpr Bubble kBubbles[] = {
    {"physics", 0.6, 0.62, 84, 0.14, 0.0},   {"mathematics", 0.8, 0.66, 70, -0.1, 1.2},
    {"biology", 0.66, 0.82, 74, 0.08, 2.3},  {"english", 0.86, 0.46, 62, -0.18, 3.1},
    {"chemistry", 0.45, 0.8, 64, 0.12, 4.0}, {"economics", 0.9, 0.84, 58, 0.2, 5.2},
};

} // namespace

// ---- SignInShowcase ------------------------------------------------------------

SignInShowcase::SignInShowcase(QWidget* parent) : View(parent), controller_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("SignInShowcase"));
    controller_->setStartValue(0.0);
    controller_->setEndValue(1.0);
    controller_->setDuration(kCycleMs);
    controller_->setLoopCount(-1);
    connect(controller_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        t_ = v.toDouble();
        update();
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(56, 48, 56, 44);
    column->setSpacing(0);
    auto* brand = new QWidget(this);
    brand->setFixedHeight(44);
    column->addWidget(brand);
    column->addSpacing(44);
    auto* headline = new QLabel(this);
    headline->setObjectName(QStringLiteral("headline"));
    headline->setWordWrap(true);
    headline->setMaximumWidth(500);
    headline->setTextFormat(Qt::RichText);
    const QFont font = displayStyle(54, Qt::white).font();
    headline->setFont(font);
    headline->setText(QStringLiteral("<span style='color:#ffffff'>Every past question. </span>"
                                     "<span style='color:#ffb020'>Even offline.</span>"));
    column->addWidget(headline);
    column->addSpacing(18);
    TextStyle body = signInStyle(17, 400, QColor(0xFFC5CAF0));
    body.height = 1.55;
    auto* lead = new StyledLabel(QStringLiteral("WAEC, NECO and JAMB past questions with full working, exams on a "
                                                "real CBT screen, and your school's tests, on this computer."),
                                 body, this);
    lead->setWordWrap(true);
    lead->setMaximumWidth(440);
    column->addWidget(lead);
    column->addStretch(1);
    auto* facts = new QWidget(this);
    facts->setObjectName(QStringLiteral("facts"));
    lead_ = lead;
    facts_ = facts;
    auto* factRow = new WrapLayout(28, 8, facts);
    factRow->setCompactHint(true);
    for (int i = 0; i < 3; ++i) {
        auto* fact = new QLabel(facts);
        fact->setObjectName(QStringLiteral("fact%1").arg(i + 1));
        fact->setTextFormat(Qt::RichText);
        fact->setFont(signInStyle(13, 400, Qt::white).font());
        factRow->addWidget(fact);
    }
    column->addWidget(facts);
    column->addSpacing(22);
    column->addWidget(new MadeByTalvero(false, Qt::AlignLeft, this), 0, Qt::AlignLeft);
    markNeedsRebuild();
}

bool SignInShowcase::running() const { return controller_->state() == QAbstractAnimation::Running; }

QList<SignInShowcase::Dash> SignInShowcase::ringDashes() {
    QList<Dash> dashes;
    for (int k = 0; k < 45; ++k) dashes << Dash{360.0 * 2 * k / 90, 360.0 / 90};
    return dashes;
}

double SignInShowcase::bob(double t, double phase) { return 9 * std::sin(2 * std::numbers::pi * t + phase); }

namespace {

// Half the width and height of a bubble's box of side `size` turned by `tilt`.
double turnedHalf(double size, double tilt) { return size / 2 * (std::abs(std::cos(tilt)) + std::abs(std::sin(tilt))); }

QRectF sweepOf(QPointF centre, const Bubble& bubble) {
    const double half = turnedHalf(bubble.size, bubble.tilt);
    return QRectF(centre.x() - half, centre.y() - half - 9, 2 * half, 2 * half + 18);
}

} // namespace

QRectF SignInShowcase::factsText() const {
    QRectF text;
    if (!facts_) return text;
    for (const QWidget* fact : facts_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        text |= QRectF(fact->geometry()).translated(facts_->pos());
    return text;
}

QRectF SignInShowcase::leadText() const { return lead_ ? QRectF(lead_->geometry()) : QRectF(); }

QList<std::optional<QPointF>> SignInShowcase::bubbleCentres() const {
    const double W = width();
    const double H = height();
    constexpr double gap = 12;
    const QRectF lead = leadText().adjusted(-gap, -gap, gap, gap);
    const QRectF facts = factsText().adjusted(-gap, -gap, gap, gap);
    QList<std::optional<QPointF>> centres;
    QList<QRectF> placed;
    for (const Bubble& bubble : kBubbles) {
        QPointF centre(bubble.x * W, bubble.y * H);
        const QRectF sweep = sweepOf(centre, bubble);
        const bool overLead = sweep.intersects(lead);
        const bool overFacts = sweep.intersects(facts);
        if (overLead || overFacts) {
            // Into the room between the lead text and the facts line, of
            // those texts it stands over; where a short window leaves no
            // such room, or no room beside the others, it is left out.
            const double half = turnedHalf(bubble.size, bubble.tilt) + 9;
            const bool besideLead = sweep.left() < lead.right() && sweep.right() > lead.left();
            const bool besideFacts = sweep.left() < facts.right() && sweep.right() > facts.left();
            const double lowest = besideFacts ? facts.top() - half : H;
            const double highest = besideLead ? lead.bottom() + half : 0;
            if (highest > lowest) {
                centres.append(std::nullopt);
                continue;
            }
            centre.setY(std::clamp(centre.y(), highest, lowest));
            // Nor does a moved one pile onto another.
            const QRectF moved = sweepOf(centre, bubble);
            if (std::any_of(placed.cbegin(), placed.cend(), [&](const QRectF& other) { return other.intersects(moved); })) {
                centres.append(std::nullopt);
                continue;
            }
        }
        placed.append(sweepOf(centre, bubble));
        centres.append(centre);
    }
    return centres;
}

QList<QRectF> SignInShowcase::bubbleSweeps() const {
    QList<QRectF> sweeps;
    const QList<std::optional<QPointF>> centres = bubbleCentres();
    for (qsizetype i = 0; i < centres.size(); ++i)
        if (centres[i]) sweeps.append(sweepOf(*centres[i], kBubbles[i]));
    return sweeps;
}

QList<std::pair<QString, QString>> SignInShowcase::facts(int installedSubjects) {
    const std::pair<QString, QString> subjects =
        installedSubjects <= 0 ? std::pair(QStringLiteral("16"), QStringLiteral(" subjects online"))
        : installedSubjects == 1
            ? std::pair(QStringLiteral("1"), QStringLiteral(" subject on this computer"))
            : std::pair(QString::number(installedSubjects), QStringLiteral(" subjects on this computer"));
    return {{QStringLiteral("11,000+"), QStringLiteral(" past questions online")}, subjects,
            {QStringLiteral("WAEC · NECO · JAMB"), QString()}};
}

void SignInShowcase::rebuild() {
    // What the packs on this computer hold, not a figure of the service.
    const AccountManager* accounts = AccountScope::maybeOf(this);
    const int installed = accounts ? accounts->readySubjects() : 0;
    if (installed != factsFor_) {
        factsFor_ = installed;
        const QList<std::pair<QString, QString>> texts = facts(installed);
        for (int i = 0; i < texts.size(); ++i)
            if (auto* fact = facts_->findChild<QLabel*>(QStringLiteral("fact%1").arg(i + 1)))
                fact->setText(QStringLiteral("<b style='color:#ffffff'>%1</b><span style='color:#c5caf0'>%2</span>")
                                  .arg(texts[i].first.toHtmlEscaped(), texts[i].second.toHtmlEscaped()));
        facts_->updateGeometry();
    }
    const bool motion = PrefsScope::motion(this);
    if (motion && !running()) {
        // Carries on from where it stood.
        controller_->start();
        controller_->setCurrentTime(static_cast<int>(t_ * kCycleMs));
    } else if (!motion && running()) {
        controller_->pause();
        controller_->stop();
    }
}

void SignInShowcase::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double W = width();
    const double H = height();
    p.fillRect(rect(), QColor::fromRgba(palette::night));
    p.setClipRect(rect());

    const double circle = 0.55 * W;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF16206A));
    p.drawEllipse(QRectF(W + 0.12 * W - circle, 0.3 * H, circle, circle));

    const double side = 0.72 * W;
    const QRectF ring(W + 0.2 * W - side, 0.2 * H, side, side);
    p.save();
    p.translate(ring.center());
    p.rotate(360.0 / 6 * t_);
    QColor dash(Qt::white);
    dash.setAlphaF(0.12);
    p.setPen(QPen(dash, 2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const double r = side / 2 - 2;
    for (const Dash& d : ringDashes())
        p.drawArc(QRectF(-r, -r, 2 * r, 2 * r), static_cast<int>(d.startDeg * 16), static_cast<int>(d.spanDeg * 16));
    p.restore();

    const QList<std::optional<QPointF>> centres = bubbleCentres();
    for (qsizetype i = 0; i < centres.size(); ++i) {
        if (!centres[i]) continue;
        const Bubble& bubble = kBubbles[i];
        const QString subject = QString::fromUtf8(bubble.subject);
        const double s = bubble.size;
        const QPointF centre = *centres[i] + QPointF(0, bob(t_, bubble.phase));
        p.save();
        p.translate(centre);
        p.rotate(bubble.tilt * 180 / std::numbers::pi);
        const QRectF box(-s / 2, -s / 2, s, s);
        QColor shadow = QColor::fromRgba(SubjectLook::of(subject).color);
        shadow.setAlphaF(0.45);
        BoxShadow{shadow, QPointF(0, 12), 24}.paint(p, box, 0.3 * s);
        SubjectBadge badge(subject, s);
        badge.resize(static_cast<int>(std::ceil(s)), static_cast<int>(std::ceil(s)));
        badge.render(&p, box.topLeft().toPoint(), QRegion(), QWidget::DrawChildren);
        p.restore();
    }

    // The mark and the word mark at the top of the text column.
    const QPixmap mark = brandMark(44, devicePixelRatioF());
    p.drawPixmap(QRectF(56, 48, 44, 44), mark, QRectF(QPointF(0, 0), mark.size()));
    TextStyle word = signInStyle(26, 800, Qt::white);
    word.family = QStringLiteral("Bricolage Grotesque");
    const double top = 48 + (44 - word.lineHeight()) / 2;
    word.draw(p, QPointF(56 + 44 + 12, top), wordMarkFirst());
    word.withColor(QColor(0xFF4FA3FF))
        .draw(p, QPointF(56 + 44 + 12 + word.measure(wordMarkFirst()).width(), top), wordMarkSecond());
}

// ---- AccountChip ---------------------------------------------------------------

AccountChip::AccountChip(const AccountRecord& record, QWidget* parent)
    : QAbstractButton(parent), letter_(letterFor(record.name)), staff_(record.isStaff()) {
    setText(labelFor(record));
    setCursor(Qt::PointingHandCursor);
    setEnabled(!record.logins.isEmpty());
    setFixedHeight(36);
    setFocusPolicy(Qt::StrongFocus);
}

QString AccountChip::letterFor(const QString& name) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(spaces, Qt::SkipEmptyParts);
    return words.isEmpty() ? QStringLiteral("?") : words.first().left(1);
}

QString AccountChip::labelFor(const AccountRecord& record) {
    if (!record.isStaff()) return record.name;
    return record.name + QStringLiteral(" · ") +
           (record.role == QStringLiteral("school_admin") ? QStringLiteral("School admin") : QStringLiteral("Teacher"));
}

QSize AccountChip::sizeHint() const {
    const double w = 6 + 24 + 8 + signInStyle(13, 500, QColor()).measure(text()).width() + 14;
    return {static_cast<int>(std::ceil(w)), 36};
}

void AccountChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(0.5);
    p.setPen(QPen(QColor::fromRgba(palette::outline), 1));
    p.setBrush(underMouse() && isEnabled() ? QColor::fromRgba(palette::page) : QColor(Qt::white));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
    const QRectF avatar(6, 6, 24, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(staff_ ? QColor(0xFF6941C6) : QColor(0xFFFFB020));
    p.drawEllipse(avatar);
    p.setFont(signInStyle(11, 700, QColor()).font());
    p.setPen(staff_ ? QColor(Qt::white) : QColor::fromRgba(palette::night));
    p.drawText(avatar, Qt::AlignCenter, letter_);
    signInStyle(13, 500, QColor::fromRgba(palette::ink))
        .draw(p, QPointF(38, (height() - signInStyle(13, 500, QColor()).lineHeight()) / 2), text());
    paintFocusRingIfFocused(p, this, QRectF(rect()), 18);
}

// ---- SignInPage ----------------------------------------------------------------

QString SignInPage::readinessText(int subjects) {
    if (subjects == 0)
        return QStringLiteral("After your first sign-in, your subjects download once and then work without internet.");
    return QString::number(subjects) + QStringLiteral(" subjects ready on this computer, offline.");
}

QString SignInPage::webSite() { return WebLinks::site(); }

QString SignInPage::versionLine() {
    return QStringLiteral("Quillbrook for ") + platformName() + u' ' + QString::fromUtf8(kVersionText);
}

SignInPage::SignInPage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("SignInPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    showcase_ = new SignInShowcase(this);
    row->addWidget(showcase_, 11);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    row->addWidget(scroll, 9);
    auto* side = new QWidget(scroll);
    side->setAutoFillBackground(true);
    side->setPalette(pal);
    auto* centre = new QHBoxLayout(side);
    centre->setContentsMargins(64, 36, 64, 36);
    auto* form = new QWidget(side);
    form->setMaximumWidth(440);
    centre->addWidget(form);
    scroll->setWidget(side);

    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(new StyledLabel(QStringLiteral("Sign in"), displayStyle(38, QColor::fromRgba(palette::ink)), form));
    column->addSpacing(8);
    auto* intro = new StyledLabel(
        QStringLiteral("Use the same login as the Quillbrook website. Students and teachers sign in here."),
        Qb::text(QColor::fromRgba(palette::muted)), form);
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addSpacing(20);

    reasonBox_ = new SignInNotice(form, &reasonText_, nullptr);
    reasonBox_->setObjectName(QStringLiteral("reason"));
    static_cast<SignInNotice*>(reasonBox_)->setColors(0xFFEEF4FF, 0xFF1D3A8A);
    column->addWidget(reasonBox_);
    column->addSpacing(16);

    chipsBox_ = new QWidget(form);
    chipsBox_->setObjectName(QStringLiteral("accountChips"));
    auto* chipsColumn = new QVBoxLayout(chipsBox_);
    chipsColumn->setContentsMargins(0, 0, 0, 16);
    chipsColumn->setSpacing(8);
    TextStyle label = Qb::label();
    label.letterSpacing = 1.0;
    chipsColumn->addWidget(new StyledLabel(QStringLiteral("ON THIS COMPUTER"), label, chipsBox_));
    auto* chipRow = new QWidget(chipsBox_);
    chipRow->setObjectName(QStringLiteral("chipRow"));
    (new WrapLayout(8, 8, chipRow))->setCompactHint(true);
    chipsColumn->addWidget(chipRow);
    column->addWidget(chipsBox_);

    const TextStyle caption = Qb::text(QColor::fromRgba(palette::ink)).withWeight(600);
    column->addWidget(new StyledLabel(QStringLiteral("Username, email or phone"), caption, form));
    column->addSpacing(6);
    login_ = new QLineEdit(form);
    login_->setObjectName(QStringLiteral("login"));
    login_->setPlaceholderText(QStringLiteral("e.g. SUNRISE-0042"));
    login_->setMinimumHeight(46);
    login_->installEventFilter(this);
    column->addWidget(login_);
    column->addSpacing(14);
    column->addWidget(new StyledLabel(QStringLiteral("Password"), caption, form));
    column->addSpacing(6);
    password_ = new QLineEdit(form);
    password_->setObjectName(QStringLiteral("password"));
    password_->setPlaceholderText(QStringLiteral("Your password"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setMinimumHeight(46);
    password_->installEventFilter(this);
    auto* eye = new EyeButton(password_);
    eye->setObjectName(QStringLiteral("showPassword"));
    eye->setFlat(true);
    eye->setCursor(Qt::PointingHandCursor);
    eye->setFixedSize(36, 36);
    eye_ = eye;
    auto* eyeIcon = new Icon(QStringLiteral("visibility"), 20, QColor::fromRgba(palette::muted), eye);
    eyeIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    eyeIcon->move(8, 8);
    auto* passwordRow = new QHBoxLayout(password_);
    passwordRow->setContentsMargins(0, 0, 6, 0);
    passwordRow->addStretch(1);
    passwordRow->addWidget(eye);
    password_->setTextMargins(0, 0, 40, 0);
    connect(eye, &QPushButton::clicked, this, guard([this, eyeIcon](auto&&...) {
                showPassword_ = !showPassword_;
                password_->setEchoMode(showPassword_ ? QLineEdit::Normal : QLineEdit::Password);
                eyeIcon->setName(showPassword_ ? QStringLiteral("visibility_off") : QStringLiteral("visibility"));
                refreshForm();
            }, "show password"));
    column->addWidget(password_);
    column->addSpacing(14);

    keep_ = new QCheckBox(QStringLiteral("Keep me signed in on this computer"), form);
    keep_->setObjectName(QStringLiteral("keepSignedIn"));
    keep_->setFont(caption.font());
    connect(keep_, &QCheckBox::clicked, this, guard([this](bool on) {
                keepSignedIn_ = on;
            }, "keep signed in"));
    column->addWidget(keep_);
    auto* keepNote = new StyledLabel(QStringLiteral("Leave this off on a computer other people use."), Qb::small(), form);
    keepNote->setContentsMargins(26, 0, 0, 0);
    column->addWidget(keepNote);
    column->addSpacing(16);

    static QString errorIcon = QStringLiteral("error_outline");
    errorBox_ = new SignInNotice(form, &errorText_, &errorIcon);
    errorBox_->setObjectName(QStringLiteral("error"));
    static_cast<SignInNotice*>(errorBox_)->setColors(0xFFFEF3F2, 0xFFB42318);
    column->addWidget(errorBox_);
    column->addSpacing(12);

    auto* button = new SignInButton(form);
    button->setObjectName(QStringLiteral("signIn"));
    button_ = button;
    connect(button_, &QPushButton::clicked, this, guard([this](auto&&...) { spawn(signIn(), "sign in"); }, "sign in"));
    column->addWidget(button_);
    column->addSpacing(10);

    auto* forgotRow = new QHBoxLayout();
    auto* forgot = linkButton(QStringLiteral("Forgot password?"), QStringLiteral("forgotPassword"), ButtonKind::text, form);
    forgot_ = forgot;
    connect(forgot, &QPushButton::clicked, this, [] { openOnWebSite(QStringLiteral("/login")); });
    forgotRow->addWidget(forgot);
    // The note keeps to the row's far end and wraps there when the form side
    // is narrow (a small window), rather than running out of it.
    auto* schoolNote = new StyledLabel(QStringLiteral("School login? Your school resets it."), Qb::small(), form);
    schoolNote->setObjectName(QStringLiteral("schoolLoginNote"));
    schoolNote->setWordWrap(true);
    schoolNote->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forgotRow->addWidget(schoolNote, 1);
    column->addLayout(forgotRow);
    column->addSpacing(14);

    auto* divider = new QHBoxLayout();
    auto line = [form] {
        auto* l = new QFrame(form);
        l->setFrameShape(QFrame::HLine);
        l->setStyleSheet(QStringLiteral("color: #e3e7f7;"));
        return l;
    };
    divider->addWidget(line(), 1);
    divider->addWidget(new StyledLabel(QStringLiteral("New to Quillbrook?"), Qb::small(), form));
    divider->addWidget(line(), 1);
    column->addLayout(divider);
    column->addSpacing(14);

    auto* create = linkButton(QStringLiteral("Create an account"), QStringLiteral("createAccount"), ButtonKind::outlined, form);
    create_ = create;
    create->setFixedHeight(50);
    connect(create, &QPushButton::clicked, this, [] { openOnWebSite(QStringLiteral("/signup")); });
    column->addWidget(create);
    column->addSpacing(10);
    auto* opens = new StyledLabel(QStringLiteral("Opens ") + webSite() +
                                      QStringLiteral(" in your browser. Come back here to sign in."),
                                  Qb::small(), form);
    opens->setAlignment(Qt::AlignHCenter);
    opens->setWordWrap(true);
    column->addWidget(opens);
    column->addSpacing(18);
    auto* version = new StyledLabel(versionLine(), Qb::small(QColor::fromRgba(palette::muted)), form);
    version->setObjectName(QStringLiteral("versionLine"));
    version->setAlignment(Qt::AlignHCenter);
    column->addWidget(version);
    column->addSpacing(18);

    readiness_ = new SignInNotice(form, &readinessText_, &readinessIcon_);
    readiness_->setObjectName(QStringLiteral("readiness"));
    readinessText_->setObjectName(QStringLiteral("readinessText"));
    column->addWidget(readiness_);
    column->addSpacing(14);
    line_ = new ExamServerLine(form);
    column->addWidget(line_);
    column->addStretch(1);

    // Focused when the page opens.
    QTimer::singleShot(0, login_, [login = QPointer<QLineEdit>(login_)] {
        if (login) login->setFocus();
    });
    refreshForm();
    markNeedsRebuild();
}

SignInPage::~SignInPage() = default;

bool SignInPage::keepSignedIn() const { return keepSignedIn_.value_or(keepDefault_); }

void SignInPage::rebuild() {
    AccountManager& accounts = AccountScope::of(this);
    const QList<AccountRecord> records = accounts.accounts();
    // The last choice made on this computer in this run stands; before any,
    // a computer that keeps nobody's sign-in offers to keep this one.
    keepDefault_ = accounts.keepChoice().value_or(records.isEmpty());

    reasonBox_->setVisible(accounts.reason().has_value());
    reasonText_->setText(accounts.reason().value_or(QString()));

    QWidget* chipRow = chipsBox_->findChild<QWidget*>(QStringLiteral("chipRow"));
    for (AccountChip* chip : chips_) delete chip;
    chips_.clear();
    for (int i = 0; i < records.size() && i < 5; ++i) {
        auto* chip = new AccountChip(records[i], chipRow);
        const QString login = records[i].logins.value(0);
        connect(chip, &QAbstractButton::clicked, this, guard([this, login](auto&&...) {
                    login_->setText(login);
                    password_->setFocus();
                }, "account chip"));
        chipRow->layout()->addWidget(chip);
        chips_ << chip;
    }
    chipsBox_->setVisible(!records.isEmpty());
    orderTabs();

    const int ready = accounts.readySubjects();
    readinessText_->setText(readinessText(ready));
    readinessIcon_ = ready == 0 ? QStringLiteral("cloud_download") : QStringLiteral("cloud_done");
    if (ready == 0)
        static_cast<SignInNotice*>(readiness_)->setColors(0xFFEEF4FF, 0xFF1D3A8A);
    else
        static_cast<SignInNotice*>(readiness_)->setColors(0xFFECFDF3, 0xFF05603A);
    refreshForm();
}

void SignInPage::orderTabs() {
    // Tab follows the form from the top: the chips first, then the fields,
    // the buttons and the exam-server line's button.
    QList<QWidget*> order;
    for (AccountChip* chip : chips_) order << chip;
    order << login_ << password_ << eye_ << keep_ << button_ << forgot_ << create_;
    for (QPushButton* button : line_->findChildren<QPushButton*>()) order << button;
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void SignInPage::refreshForm() {
    {
        const QSignalBlocker block(keep_);
        keep_->setChecked(keepSignedIn());
    }
    eye_->setToolTip(showPassword_ ? QStringLiteral("Hide password") : QStringLiteral("Show password"));
    errorBox_->setVisible(error_.has_value());
    errorText_->setText(error_.value_or(QString()));
    static_cast<SignInButton*>(button_)->setBusy(busy_);
}

void SignInPage::setError(std::optional<QString> message) {
    error_ = std::move(message);
    refreshForm();
}

bool SignInPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == login_) {
                password_->setFocus();
                return true;
            }
            if (watched == password_) {
                guarded([this] { spawn(signIn(), "sign in"); }, "sign in");
                return true;
            }
        }
    }
    return View::eventFilter(watched, event);
}

QCoro::Task<void> SignInPage::signIn() {
    if (busy_) co_return;
    if (login_->text().trimmed().isEmpty() || password_->text().isEmpty()) {
        setError(validationText());
        co_return;
    }
    busy_ = true;
    error_.reset();
    refreshForm();

    AccountManager& accounts = AccountScope::read(this);
    // As the box shows it.
    const bool keep = keepSignedIn();
    QPointer<SignInPage> self(this);
    std::optional<QString> failure;
    try {
        auto attempt = accounts.signIn(login_->text(), password_->text(), keep);
        co_await std::move(attempt);
    } catch (const SignInException& e) {
        failure = e.message();
    } catch (const QbException& e) {
        failure = failurePrefix() + e.message();
    } catch (const std::exception& e) {
        failure = failurePrefix() + QString::fromUtf8(e.what());
    }
    // A sign-in that worked has replaced this page; nothing is shown then.
    if (!self) co_return;
    busy_ = false;
    error_ = failure;
    refreshForm();
}

} // namespace qb
