#pragma once

#include "../hall/hall_fixture.h"

#include "quillbrook_desktop/screens/exam/utme/utme_options.h"

#include <QAbstractButton>

namespace qb::test {

// The hall's student and packs, with the UTME screens' tickers hand-fired.
class UtmeFixture : public HallFixture {
protected:
    void open(std::optional<QString> level = QStringLiteral("SS2"), QList<PackBuilder> packs = hallPacks()) {
        HallFixture::open(std::move(level), std::move(packs));
        utmeScreenOptions() = {tickers.factory()};
    }
    void TearDown() override {
        HallFixture::TearDown();
        utmeScreenOptions() = {};
    }
    QAbstractButton* button(const QString& name, QWidget* in = nullptr) { return find<QAbstractButton>(name, in); }
    // A short mock of Mathematics, Physics and Chemistry: English 1001..,
    // then ten questions of each subject.
    Sitting shortMock() { return app->startUtme({2, 3, 7}, QStringLiteral("short")); }
};

} // namespace qb::test
