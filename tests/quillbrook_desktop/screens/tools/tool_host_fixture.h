#pragma once

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/tessel/tessel_scope.h"
#include "testkit/async.h"
#include "testkit/fake_service.h"
#include "testkit/fake_tessel_routes.h"
#include "testkit/lab_harness.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace qb::test {

// The assistant of a student (or a teacher) on the fake service, made the
// active one while it lives.
struct Assistant {
    explicit Assistant(bool teacher = false) {
        if (!service.listen()) throw std::runtime_error("no port");
        client = std::make_unique<ApiClient>(service.baseUrl().toString());
        client->setToken(service.token());
        ui = std::make_unique<TesselUi>(new Tessel(*client), teacher);
        ui->setPlayerFactory([this] {
            auto made = std::make_unique<FakeAudioPlayer>();
            player = made.get();
            return made;
        });
        TesselUi::setActive(ui.get());
    }
    ~Assistant() { TesselUi::setActive(nullptr); }

    FakeService service;
    FakeTesselRoutes routes{service};
    std::unique_ptr<ApiClient> client;
    std::unique_ptr<TesselUi> ui;
    QPointer<FakeAudioPlayer> player;
};

// A line edit that keeps Esc for itself, as a typing box that cancels does.
class EscField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) {
            ++escapes;
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

// A tool with spots where tests point: "top" near the top left, "low_left"
// and "low_right" 60 px above the bottom, a "Bump" button (action "bump"),
// a field that keeps Esc and two labels beside "top".
class SpotTool : public View, public ToolLab {
public:
    SpotTool() : ToolLab(this) {
        top = new QLabel(QStringLiteral("top"), this);
        lowLeft = new QLabel(QStringLiteral("low left"), this);
        lowRight = new QLabel(QStringLiteral("low right"), this);
        bump = new QPushButton(QStringLiteral("Bump"), this);
        field = new EscField(this);
        near = new QLabel(QStringLiteral("near"), this);
        tiny = new QLabel(QStringLiteral("1"), this);
        connect(bump, &QPushButton::clicked, this, [this] { ++bumps; });
    }
    std::vector<LabControl> labControls() const override {
        return {LabControl::action({.id = "bump", .label = "Bump", .run = [] {}, .anchor = bump})};
    }
    std::vector<LabReading> labReadings() const override {
        return {{.id = "top", .label = "Top", .value = "1", .anchor = top},
                {.id = "low_left", .label = "Low left", .value = "2", .anchor = lowLeft},
                {.id = "low_right", .label = "Low right", .value = "3", .anchor = lowRight}};
    }
    std::vector<LabDemo> labDemos() const override {
        return {{QStringLiteral("Show the top"), {say("Here is the top.", "top"), say("And the bottom.", "low_left")}}};
    }

    static LabStep say(const QString& words, const QString& point = QString()) {
        LabStep s;
        s.say = words;
        if (!point.isEmpty()) s.point = point;
        return s;
    }

    QLabel* top;
    QLabel* lowLeft;
    QLabel* lowRight;
    QPushButton* bump;
    EscField* field;
    QLabel* near;  // partly under the ring's band around "top"
    QLabel* tiny;  // wholly under it
    int bumps = 0;

protected:
    void resizeEvent(QResizeEvent* e) override {
        View::resizeEvent(e);
        const int w = width(), h = height();
        top->setGeometry(40, 40, 120, 30);
        field->setGeometry(200, 40, 160, 30);
        bump->setGeometry(400, 40, 100, 30);
        near->setGeometry(100, 80, 260, 20);
        tiny->setGeometry(168, 20, 14, 16);
        lowLeft->setGeometry(40, h - 60, 120, 30);
        lowRight->setGeometry(w - 200, h - 60, 120, 30);
    }
};

// A ToolHost over the spot tool in a window of its own size, its scripts'
// waits on a fake clock.
struct HostScene {
    explicit HostScene(int width = 1280, int height = 800, std::function<void(QWidget&)> beforeHost = {}) {
        window.resize(width, height);
        if (beforeHost) beforeHost(window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        tool = new SpotTool;
        host = new ToolHost(QStringLiteral("spot"), QStringLiteral("Spot lab"), tool);
        layout->addWidget(host);
        host->controller()->setSleeper(time.sleeper());
        window.show();
        settle();
    }

    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Starts a script and leaves it running on the fake clock.
    std::shared_ptr<bool> start(std::vector<LabStep> steps, std::optional<QString> title = QStringLiteral("Demo"),
                                std::function<void()> hush = {}) {
        auto finished = std::make_shared<bool>(false);
        [](QCoro::Task<void> t, std::shared_ptr<bool> f) -> QCoro::Task<void> {
            co_await std::move(t);
            *f = true;
        }(host->controller()->play(std::move(steps), std::move(title), std::move(hush)), finished);
        settle();
        return finished;
    }

    void key(QWidget* to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
        QKeyEvent press(QEvent::KeyPress, key, mods, QString(), repeat);
        QCoreApplication::sendEvent(to, &press);
        settle();
    }

    FakeClock clock;
    LabTime time{clock};
    QWidget window;
    ToolHost* host = nullptr;
    SpotTool* tool = nullptr;
};

} // namespace qb::test
