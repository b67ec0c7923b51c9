#include "quillbrook_desktop/screens/tools/tools_page.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/screens/tools/catalogue.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

constexpr double kCardRadius = 20;
constexpr QRgb kChipFill = 0xFFEEF4FF;
constexpr QRgb kChipInk = 0xFF1D3A8A;

// The card's white box with its edge; the banner paints over its top.
class TileCard : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Qb::card().paint(p, QRectF(rect()));
    }
};

QWidget* tileCard(const ToolInfo& info) {
    auto* card = new TileCard;
    card->setObjectName(QStringLiteral("toolCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ToolBanner(info.id, QColor::fromRgba(info.colour), kCardRadius));

    auto* words = new QVBoxLayout;
    words->setContentsMargins(16, 14, 16, 16);
    words->setSpacing(6);
    auto* title = new StyledLabel(info.title, Qb::title().withSize(15.5).withWeight(600));
    title->setObjectName(QStringLiteral("toolTitle"));
    title->setWordWrap(true);
    words->addWidget(title);
    auto* blurb = new StyledLabel(info.blurb, Qb::small());
    blurb->setObjectName(QStringLiteral("toolBlurb"));
    blurb->setWordWrap(true);
    words->addWidget(blurb);
    words->addSpacing(4);
    auto* subject = new Chip(info.subject, QColor::fromRgba(kChipFill), QColor::fromRgba(kChipInk));
    subject->setObjectName(QStringLiteral("toolSubject"));
    words->addWidget(subject, 0, Qt::AlignLeft);
    words->addStretch(1);
    column->addLayout(words, 1);
    return card;
}

const QStringList& subjectOrder() {
    static const QStringList order = {
        QStringLiteral("Mathematics"), QStringLiteral("English"),    QStringLiteral("Literature"),
        QStringLiteral("Physics"),     QStringLiteral("Chemistry"),  QStringLiteral("Biology"),
        QStringLiteral("Agriculture"), QStringLiteral("Geography"),  QStringLiteral("Government"),
        QStringLiteral("Economics"),   QStringLiteral("Commerce"),   QStringLiteral("Accounting"),
        QStringLiteral("Computer studies"), QStringLiteral("Every subject")};
    return order;
}

} // namespace

// ---- ToolBanner -------------------------------------------------------------------------

ToolBanner::ToolBanner(QString id, QColor colour, double radius, QWidget* parent)
    : QWidget(parent), id_(std::move(id)), colour_(colour), radius_(radius) {
    setObjectName(QStringLiteral("toolBanner"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ToolBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The card's rounded shape: only the top corners fall inside the banner.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, width(), height() + 2 * radius_), radius_, radius_);
    p.setClipPath(shape);
    p.fillRect(rect(), colour_);
    ToolArt(id_).paint(p, QSizeF(size()));
}

// ---- ToolTile ---------------------------------------------------------------------------

ToolTile::ToolTile(const ToolInfo& info, QWidget* parent)
    : HoverLift(tileCard(info), [this] { open(); }, 3, kCardRadius, {}, parent), info_(info) {
    setObjectName(QStringLiteral("toolTile:") + info_.id);
    setAccessibleName(info_.title);
    banner_ = child()->findChild<ToolBanner*>();
}

void ToolTile::open() {
    if (PageStack* stack = PageStack::of(this)) (void)stack->push(info_.route());
}

// ---- ToolGridLayout ---------------------------------------------------------------------

ToolGridLayout::ToolGridLayout(QWidget* parent) : ArrangedLayout(parent) {}

double ToolGridLayout::tileWidth(int width) {
    const int c = columnsFor(width);
    return std::max(0.0, double(width - (c - 1) * kGap) / c);
}

QSize ToolGridLayout::sizeHint() const {
    const int width = 3 * 240 + 2 * kGap;
    return QSize(width, heightForWidth(width));
}

int ToolGridLayout::arrange(const QRect& rect, bool apply) const {
    const int c = columnsFor(rect.width());
    const double w = tileWidth(rect.width());
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : items())
        if (!item->isEmpty()) shown.append(item);
    int y = rect.y();
    for (qsizetype start = 0; start < shown.size(); start += c) {
        if (start > 0) y += kGap;
        int rowHeight = 0;
        const qsizetype end = std::min<qsizetype>(start + c, shown.size());
        for (qsizetype i = start; i < end; ++i) {
            QLayoutItem* item = shown.at(i);
            const int col = int(i - start);
            // Edges rounded on their own, so the gaps stay 16 px and the
            // columns end flush with the right edge.
            const int left = rect.x() + int(std::lround(col * (w + kGap)));
            const int right = rect.x() + int(std::lround(col * (w + kGap) + w));
            const int tileW = right - left;
            const int h = item->hasHeightForWidth() ? item->heightForWidth(tileW) : item->sizeHint().height();
            rowHeight = std::max(rowHeight, h);
            if (apply) item->setGeometry(QRect(left, y, tileW, h));
        }
        y += rowHeight;
    }
    return y - rect.y();
}

// ---- ToolsPage --------------------------------------------------------------------------

QString ToolsPage::allTools() { return QStringLiteral("All tools"); }

QStringList ToolsPage::chipTexts(const QList<ToolInfo>& list) {
    QStringList present;
    for (const ToolInfo& tool : list)
        if (!present.contains(tool.subject)) present.append(tool.subject);
    QStringList out{allTools()};
    for (const QString& subject : subjectOrder())
        if (present.contains(subject)) out.append(subject);
    for (const QString& subject : std::as_const(present))
        if (!subjectOrder().contains(subject)) out.append(subject);
    return out;
}

QList<const ToolInfo*> ToolsPage::shown(const QList<ToolInfo>& list, const QString& subject, const QString& query) {
    const QString q = query.trimmed();
    QList<const ToolInfo*> out;
    for (const ToolInfo& tool : list)
        if ((subject == allTools() || tool.subject == subject) && tool.matches(q)) out.append(&tool);
    return out;
}

QString ToolsPage::noticeFor(const QString& query, const QString& subject) {
    QString text = QStringLiteral("No tool matches \"") + query.trimmed() + QLatin1Char('"');
    if (subject != allTools()) text += QStringLiteral(" in ") + subject;
    return text + QStringLiteral(". More tools are on the way.");
}

ToolsPage::ToolsPage(QWidget* parent) : View(parent), subject_(allTools()) {
    setObjectName(QStringLiteral("ToolsPage"));

    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("toolsBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("toolSearch"));
    search_->setPlaceholderText(QStringLiteral("Search tools: moles, graph, lens, mean"));
    search_->setFixedWidth(420);
    search_->addAction(glyphIcon(QStringLiteral("search"), QColor::fromRgba(palette::muted), 18),
                       QLineEdit::LeadingPosition);
    clear_ = search_->addAction(glyphIcon(QStringLiteral("close"), QColor::fromRgba(palette::muted), 18),
                                QLineEdit::TrailingPosition);
    clear_->setObjectName(QStringLiteral("clearSearch"));
    clear_->setToolTip(QStringLiteral("Clear"));
    clear_->setText(QStringLiteral("Clear"));
    clear_->setVisible(false);
    connect(clear_, &QAction::triggered, this, guard([this](auto&&...) { search_->clear(); }, "clear the search"));
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        clear_->setVisible(!text.trimmed().isEmpty());
        markNeedsRebuild();
    });
    row->addWidget(search_);
    row->addStretch(1);
    auto* offline = new StyledLabel(QStringLiteral("Every tool works offline"), Qb::small());
    offline->setObjectName(QStringLiteral("offlineNote"));
    row->addWidget(offline, 0, Qt::AlignVCenter);

    auto* chipRow = new QWidget;
    chipRow->setObjectName(QStringLiteral("subjectChips"));
    auto* wrap = new WrapLayout(8, 8, chipRow);
    for (const QString& text : chipTexts(tools())) {
        auto* chip = new ChoiceChip(text);
        chip->setObjectName(QStringLiteral("subjectChip:") + text);
        chip->setShowsCheck(false);
        connect(chip, &QAbstractButton::clicked, this,
                guard([this, text](auto&&...) { chooseSubject(text); }, "choose a subject"));
        wrap->addWidget(chip);
        chips_.append(chip);
    }

    grid_ = new QWidget;
    grid_->setObjectName(QStringLiteral("toolGrid"));
    auto* layout = new ToolGridLayout(grid_);
    for (const ToolInfo& tool : tools()) {
        auto* tile = new ToolTile(tool);
        layout->addWidget(tile);
        tiles_.append(tile);
    }

    auto* noticeRow = new QWidget;
    auto* noticeLine = new QHBoxLayout(noticeRow);
    noticeLine->setContentsMargins(0, 0, 0, 0);
    noticeLine->setSpacing(12);
    noticeLine->addWidget(new Icon(QStringLiteral("search_off"), 24, QColor::fromRgba(palette::muted)), 0,
                          Qt::AlignVCenter);
    noticeLabel_ = new StyledLabel(QString(), Qb::text());
    noticeLabel_->setObjectName(QStringLiteral("noticeText"));
    noticeLabel_->setWordWrap(true);
    noticeLine->addWidget(noticeLabel_, 1);
    notice_ = new Panel(noticeRow, QMargins(18, 18, 18, 18));
    notice_->setObjectName(QStringLiteral("toolsNotice"));
    notice_->hide();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new PageBody({bar, chipRow, grid_, notice_}));
    rebuild();
}

void ToolsPage::chooseSubject(const QString& subject) {
    subject_ = subject;
    // At once, so a click never leaves two chips looking chosen.
    for (ChoiceChip* chip : std::as_const(chips_)) chip->setChecked(chip->text() == subject_);
    markNeedsRebuild();
}

QList<ToolTile*> ToolsPage::shownTiles() const {
    QList<ToolTile*> out;
    for (ToolTile* tile : tiles_)
        if (!tile->isHidden()) out.append(tile);
    return out;
}

QString ToolsPage::noticeText() const { return notice_->isHidden() ? QString() : noticeLabel_->text(); }

void ToolsPage::rebuild() {
    const QString query = search_->text().trimmed();
    clear_->setVisible(!query.isEmpty());
    for (ChoiceChip* chip : std::as_const(chips_)) chip->setChecked(chip->text() == subject_);
    QSet<const ToolInfo*> wanted;
    for (const ToolInfo* tool : shown(tools(), subject_, query)) wanted.insert(tool);
    for (ToolTile* tile : std::as_const(tiles_)) tile->setHidden(!wanted.contains(&tile->info()));
    grid_->setHidden(wanted.isEmpty());
    if (wanted.isEmpty()) noticeLabel_->setText(noticeFor(query, subject_));
    notice_->setHidden(!wanted.isEmpty());
}

} // namespace qb
