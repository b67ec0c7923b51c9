#include "quillbrook_desktop/tessel/hey_tessel.h"

#include "quillbrook/config/app_config.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/tessel/tessel.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/tessel/audio.h"
#include "quillbrook_desktop/theme/prefs_scope.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QProcess>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <cmath>
#include <limits>

#ifndef QB_HEY_TESSEL_SHA256
#define QB_HEY_TESSEL_SHA256 ""
#endif
#ifndef QB_HEY_TESSEL_SIZE
#define QB_HEY_TESSEL_SIZE 57671680
#endif

namespace qb {

namespace {

const QString kArchiveName = QStringLiteral("hey-tessel-linux-1");
const QString kOfflineMessage =
    QStringLiteral("\"Hey Tessel\" needs the internet once to download. Try again when you are online.");
const QString kBrokenMessage = QStringLiteral("The download did not work. Please try again.");
const QString kCouldNotStart = QStringLiteral("\"Hey Tessel\" could not start on this computer.");
const QString kNotAllowed =
    QStringLiteral("Allow Quillbrook to use the microphone (Windows Settings, Privacy, Microphone).");
const QString kNoMicrophone = QStringLiteral("The microphone could not start. Is one plugged in?");

HeyTessel*& activeListener() {
    static HeyTessel* listener = nullptr;
    return listener;
}

QCoro::Task<void> heyTimerSleep(int ms) { co_await QCoro::sleepFor(std::chrono::milliseconds(ms)); }

// An install failure and the words the user sees for it.
struct InstallFailure {
    QString message;
};

// A small ring filled clockwise to the download's progress.
class ProgressRing : public QWidget {
public:
    explicit ProgressRing(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("HeyTesselProgress"));
        setFixedSize(22, 22);
    }
    void setValue(double value) {
        value_ = value;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.setPen(QPen(QColor(0xDD, 0xE1, 0xE6), 3));
        p.drawEllipse(box);
        p.setPen(QPen(QColor(0x25, 0x63, 0xEB), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(box, 90 * 16, -int(std::lround(value_ * 360 * 16)));
    }

private:
    double value_ = 0;
};

bool installedIn(const QString& dir) {
    return QFileInfo(dir + QStringLiteral("/lib/libvosk.so")).isFile() &&
           QFileInfo(dir + QStringLiteral("/model/am")).isDir();
}

} // namespace

HeyTessel* HeyTessel::active() { return activeListener(); }
void HeyTessel::setActive(HeyTessel* listener) { activeListener() = listener; }
bool HeyTessel::offeredByBuild() { return !QStringLiteral(QB_HEY_TESSEL_SHA256).isEmpty(); }

int HeyTessel::downloadDeadlineMs(qint64 size) {
    const qint64 ms = kDeadlineBaseMs + std::max<qint64>(0, size) * 1000 / kFloorBytesPerSecond;
    return int(std::min<qint64>(ms, std::numeric_limits<int>::max()));
}

HeyTessel::HeyTessel(QString base, HeyTesselSeams seams, QObject* parent)
    : Notifier(parent), base_(std::move(base)), seams_(std::move(seams)) {
    site_ = seams_.site ? *seams_.site : AppConfig::webSiteUrl();
    digest_ = (seams_.digest ? *seams_.digest : QStringLiteral(QB_HEY_TESSEL_SHA256)).toLower();
    if (seams_.worker.isEmpty())
        seams_.worker = QCoreApplication::applicationDirPath() + QStringLiteral("/qb_hey_worker");
    if (!seams_.sleeper) seams_.sleeper = heyTimerSleep;
    ready_.complete(false);
}

HeyTessel::~HeyTessel() {
    steps_.clear();
    ready_.complete(false); // a start still waiting for the worker gives up now
    stop();
    recorder_.reset();
    if (active() == this) setActive(nullptr);
}

QString HeyTessel::folder() const { return base_ + QStringLiteral("/hey-tessel"); }
QString HeyTessel::dir() const { return folder() + u'/' + kArchiveName; }
QString HeyTessel::archive() const { return dir() + QStringLiteral(".zip"); }
QString HeyTessel::marker() const { return dir() + QStringLiteral("/starting"); }
bool HeyTessel::installed() const { return installedIn(dir()); }
bool HeyTessel::crashedLastTime() const { return QFile::exists(marker()); }

qint64 HeyTessel::now() const { return (seams_.clock ? *seams_.clock : Clock::system()).monotonicMs(); }

void HeyTessel::setState(HeyState state) { state_ = state; }

// ---- The chain ------------------------------------------------------------------

QCoro::Task<void> HeyTessel::addStep(std::function<QCoro::Task<void>()> run) {
    Completer<bool> done;
    steps_.push_back({std::move(run), done});
    if (!draining_) spawn(drain(), "wake listener");
    co_await done.future();
}

QCoro::Task<void> HeyTessel::drain() {
    QPointer<HeyTessel> self(this);
    draining_ = true;
    while (self && !steps_.empty()) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        try {
            co_await step.run();
        } catch (...) {
            reportCurrentException("wake listener step");
        }
        step.done.complete(true);
    }
    if (self) draining_ = false;
}

QCoro::Task<void> HeyTessel::settled() {
    co_await addStep([]() -> QCoro::Task<void> { co_return; });
}

QCoro::Task<void> HeyTessel::apply() {
    QPointer<HeyTessel> self(this);
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = addStep([self]() -> QCoro::Task<void> {
        if (self) co_await self->applyNow();
    });
    co_await std::move(started);
}

QCoro::Task<void> HeyTessel::applyNow() {
    if (!enabled_ || !installed()) co_return;
    if (holds_.isEmpty()) {
        if (!workerReady_) co_await startWorker();
        if (workerReady_ && !micRunning_) startMic();
        co_return;
    }
    stopMic();
    if (state_ == HeyState::listening || state_ == HeyState::starting) {
        setState(HeyState::paused);
        notifyListeners();
    }
}

// ---- Switching ------------------------------------------------------------------

QCoro::Task<void> HeyTessel::enable() {
    if (!offered()) co_return; // no bundle in this build: never switched on
    QPointer<HeyTessel> self(this);
    enabled_ = true;
    message_.reset();
    if (installing_) {
        // The running install applies when it ends; the switch shows it.
        setState(HeyState::downloading);
        notifyListeners();
        co_return;
    }
    if (!installed()) {
        co_await install();
        if (!self) co_return;
        if (!enabled_ && (state_ == HeyState::starting || state_ == HeyState::failed)) {
            // Switched off while it downloaded: off, installed or not.
            setState(HeyState::off);
            notifyListeners();
        }
    }
    if (enabled_ && installed()) co_await apply();
}

QCoro::Task<void> HeyTessel::disable() {
    QPointer<HeyTessel> self(this);
    enabled_ = false;
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = addStep([self]() -> QCoro::Task<void> {
        if (self) self->stop();
        co_return;
    });
    co_await std::move(started);
    if (!self) co_return;
    setState(HeyState::off);
    notifyListeners();
}

void HeyTessel::hold(const QString& reason, bool on) {
    const bool changed = on ? !holds_.contains(reason) : holds_.contains(reason);
    if (!changed) return;
    if (on) holds_.insert(reason);
    else holds_.remove(reason);
    spawn(apply(), "wake listener hold");
}

QCoro::Task<bool> HeyTessel::quiet() {
    const bool open = micRunning_ || (micStoppedAt_ && now() - *micStoppedAt_ < kQuietMs);
    hold(QStringLiteral("speaking"), true);
    co_await settled();
    co_return open;
}

void HeyTessel::rearm() {
    if (!enabled_ || !installed() || !holds_.isEmpty() || !workerReady_) return;
    const bool stale = micRunning_ && lastChunkAt_ && now() - *lastChunkAt_ > kStaleMs;
    if (micRunning_ && !stale) return;
    QPointer<HeyTessel> self(this);
    spawn(addStep([self, stale]() -> QCoro::Task<void> {
              if (!self) co_return;
              if (stale) self->stopMic();
              co_await self->applyNow();
          }),
          "wake listener rearm");
}

// ---- Installing -----------------------------------------------------------------

QCoro::Task<void> HeyTessel::install() {
    QPointer<HeyTessel> self(this);
    installing_ = true;
    setState(HeyState::downloading);
    progress_ = 0;
    notifyListeners();
    const QString zip = archive();
    const QString staging = dir() + QStringLiteral(".unpacking");
    std::optional<QString> failure;
    try {
        if (!QDir().mkpath(folder())) throw InstallFailure{kBrokenMessage};
        QFile file(zip);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw InstallFailure{kBrokenMessage};

        // The download, written as it streams.
        QNetworkAccessManager client;
        QNetworkRequest request(QUrl(site_ + QStringLiteral("/hey-tessel/") + kArchiveName + QStringLiteral(".zip")));
        QNetworkReply* reply = client.get(request);
        qint64 received = 0;
        bool writeFailed = false;
        bool tooBig = false;
        // The bundle is no longer than its published size: any byte past it
        // is not the bundle's.
        const qint64 limit = seams_.size > 0 ? seams_.size : qint64(QB_HEY_TESSEL_SIZE);
        Completer<bool> finished;
        // The stall check: a transfer that brought nothing since the last
        // look is cut off.
        struct Watch {
            qint64 received = 0;
            bool done = false;
            bool stalled = false;
        };
        auto watch = std::make_shared<Watch>();
        // The whole download's deadline: bytes that keep trickling in pass
        // every stall check, not this.
        spawn([](std::shared_ptr<Watch> w, QPointer<QNetworkReply> r, LabSleeper sleep, int ms) -> QCoro::Task<void> {
                  co_await sleep(ms);
                  if (w->done || !r) co_return;
                  w->stalled = true;
                  r->abort();
              }(watch, reply, seams_.sleeper, downloadDeadlineMs(limit)),
              "wake listener download deadline");
        spawn([](std::shared_ptr<Watch> w, QPointer<QNetworkReply> r, LabSleeper sleep) -> QCoro::Task<void> {
                  qint64 seen = -1;
                  while (!w->done) {
                      co_await sleep(kStallMs);
                      if (w->done || !r) co_return;
                      if (w->received == seen) {
                          w->stalled = true;
                          r->abort();
                          co_return;
                      }
                      seen = w->received;
                  }
              }(watch, reply, seams_.sleeper),
              "wake listener download watch");
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [&, self, watch] {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status != 200) {
                // A refusal's body is never the bundle: none of it is kept,
                // however long the server makes it. Read as a failure when it
                // finishes.
                reply->abort();
                return;
            }
            const QByteArray bytes = reply->readAll();
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            const qint64 stated = length.isValid() && length.toLongLong() > 0 ? length.toLongLong() : 0;
            if (received + bytes.size() > (stated > 0 ? std::min(stated, limit) : limit)) {
                // Longer than the bundle can be: nothing more is written.
                tooBig = true;
                reply->abort();
                return;
            }
            if (file.write(bytes) != bytes.size()) writeFailed = true;
            received += bytes.size();
            watch->received = received;
            const qint64 expected = stated > 0 ? stated : limit;
            if (self) {
                progress_ = std::clamp(double(received) / double(expected), 0.0, 1.0);
                notifyListeners();
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, reply, [finished]() mutable { finished.complete(true); });
        co_await finished.future();
        watch->done = true;
        if (!self) {
            reply->deleteLater();
            co_return;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const auto error = reply->error();
        reply->deleteLater();
        if (tooBig) throw InstallFailure{kBrokenMessage};
        if (watch->stalled) throw InstallFailure{kOfflineMessage};
        if (error != QNetworkReply::NoError && status == 0) throw InstallFailure{kOfflineMessage}; // no connection
        if (status != 200) throw InstallFailure{kOfflineMessage};                                 // an HTTP failure
        if (error != QNetworkReply::NoError) throw InstallFailure{kOfflineMessage};              // cut off midway
        file.close();
        if (writeFailed || file.error() != QFileDevice::NoError) throw InstallFailure{kBrokenMessage};

        // The bundle is the one this build was made for.
        QFile check(zip);
        if (!check.open(QIODevice::ReadOnly)) throw InstallFailure{kBrokenMessage};
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&check);
        if (QString::fromLatin1(hash.result().toHex()) != digest_) throw InstallFailure{kBrokenMessage};

        // Unpacked beside the install folder and renamed into place only
        // once whole, so a half-unpacked folder never counts.
        QDir(staging).removeRecursively();
        if (!QDir().mkpath(staging)) throw InstallFailure{kBrokenMessage};
        auto* tar = new QProcess(this);
        Completer<bool> ended;
        QObject::connect(tar, &QProcess::finished, tar, [ended](int code, QProcess::ExitStatus status) mutable {
            ended.complete(status == QProcess::NormalExit && code == 0);
        });
        QObject::connect(tar, &QProcess::errorOccurred, tar, [ended](QProcess::ProcessError e) mutable {
            if (e == QProcess::FailedToStart) ended.complete(false);
        });
        tar->setStandardInputFile(QProcess::nullDevice());
        tar->start(seams_.tar, {QStringLiteral("-xf"), zip, QStringLiteral("-C"), staging});
        const bool unpacked = (co_await ended.future()).value_or(false);
        tar->deleteLater();
        if (!self) co_return;
        if (!unpacked || !installedIn(staging)) throw InstallFailure{kBrokenMessage};
        QDir(dir()).removeRecursively();
        if (!QDir().rename(staging, dir())) throw InstallFailure{kBrokenMessage};
        setState(HeyState::starting);
    } catch (const InstallFailure& f) {
        failure = f.message;
    }
    if (!self) co_return;
    installing_ = false;
    if (failure) {
        QDir(staging).removeRecursively();
        setState(HeyState::failed);
        message_ = failure;
    }
    if (QFile::exists(zip)) QFile::remove(zip);
    notifyListeners();
}

// ---- The worker -----------------------------------------------------------------

QCoro::Task<void> HeyTessel::startWorker() {
    QPointer<HeyTessel> self(this);
    setState(HeyState::starting);
    notifyListeners();
    {
        QFile mark(marker());
        if (mark.open(QIODevice::WriteOnly | QIODevice::Truncate))
            mark.write(QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8());
    }
    stop(); // never two workers
    ready_ = Completer<bool>();
    Completer<bool> answer = ready_;
    auto* process = new QProcess(this);
    worker_ = process;
    connect(process, &QProcess::readyReadStandardOutput, this, guard([this](auto&&...) { onWorkerOutput(); }, "wake worker"));
    connect(process, &QProcess::finished, this, guard([this, process](auto&&...) {
                if (process == worker_) onWorkerGone();
            }, "wake worker end"));
    connect(process, &QProcess::errorOccurred, this, guard([this, process](QProcess::ProcessError e) {
                if (e == QProcess::FailedToStart && process == worker_) onWorkerGone();
            }, "wake worker start"));
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(seams_.worker, {dir()});
    spawn([](Completer<bool> a, LabSleeper sleep, int ms) -> QCoro::Task<void> {
              co_await sleep(ms);
              a.complete(false);
          }(answer, seams_.sleeper, kReadyMs),
          "wake worker wait");
    const bool ok = (co_await answer.future()).value_or(false);
    if (!self) co_return;
    QFile::remove(marker());
    workerReady_ = ok && worker_;
    if (!workerReady_) {
        stop();
        setState(HeyState::failed);
        notifyListeners();
    }
}

void HeyTessel::onWorkerOutput() {
    if (!worker_) return;
    pending_ += worker_->readAllStandardOutput();
    for (qsizetype end; (end = pending_.indexOf('\n')) >= 0;) {
        const QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        const QJsonObject message = QJsonDocument::fromJson(line).object();
        if (message.value(QStringLiteral("ready")).toBool()) {
            ready_.complete(true);
        } else if (message.contains(QStringLiteral("error"))) {
            message_ = kCouldNotStart;
            setState(HeyState::failed);
            ready_.complete(false);
            notifyListeners();
        } else if (message.value(QStringLiteral("wake")).isString()) {
            const QJsonValue g = message.value(QStringLiteral("greeting"));
            if (onHeard)
                onHeard(message.value(QStringLiteral("wake")).toString(),
                        g.isString() ? std::optional<QString>(g.toString()) : std::nullopt);
        }
    }
}

void HeyTessel::onWorkerGone() {
    // A worker that ends unasked counts as one that reported an error.
    const bool wasWaiting = !ready_.isCompleted();
    stop();
    message_ = kCouldNotStart;
    setState(HeyState::failed);
    if (wasWaiting) ready_.complete(false);
    notifyListeners();
}

void HeyTessel::sendToWorker(const QByteArray& bytes) {
    if (worker_ && workerReady_) worker_->write(bytes);
}

void HeyTessel::stop() {
    stopMic();
    sendToWorker(QByteArrayLiteral("stop\n"));
    workerReady_ = false;
    pending_.clear();
    if (QProcess* process = worker_.data()) {
        worker_ = nullptr;
        process->disconnect(this);
        // Ended at once, never waited for: the window does not block on it.
        process->kill();
        process->setParent(nullptr);
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        if (process->state() == QProcess::NotRunning) process->deleteLater();
    }
}

// ---- The microphone -------------------------------------------------------------

void HeyTessel::startMic() {
    if (!recorder_) recorder_ = seams_.recorders ? seams_.recorders() : AudioRecorder::make();
    if (!recorder_->mayUse()) {
        message_ = kNotAllowed;
        setState(HeyState::failed);
        notifyListeners();
        return;
    }
    try {
        recorder_->startStream();
        lastChunkAt_ = now();
        connect(recorder_.get(), &AudioRecorder::chunk, this, [this](const QByteArray& pcm) {
            lastChunkAt_ = now();
            sendToWorker("pcm " + QByteArray::number(pcm.size()) + '\n' + pcm);
        });
        micRunning_ = true;
        setState(HeyState::listening);
        message_.reset();
    } catch (const std::exception&) {
        message_ = kNoMicrophone;
        setState(HeyState::failed);
    }
    notifyListeners();
}

void HeyTessel::stopMic() {
    if (micRunning_) micStoppedAt_ = now();
    micRunning_ = false;
    if (recorder_) {
        recorder_->disconnect(this);
        try {
            recorder_->stop();
        } catch (...) {
        }
    }
    sendToWorker(QByteArrayLiteral("reset\n"));
}

// ---- The settings tile ----------------------------------------------------------

HeyTesselTile::HeyTesselTile(Tessel* tessel, QWidget* parent) : View(parent), tessel_(tessel) {
    setObjectName(QStringLiteral("HeyTesselTile"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    ear_ = new Icon(QStringLiteral("hearing_disabled"), 22, QColor(0x8A, 0x8F, 0x98), this);
    ear_->setObjectName(QStringLiteral("HeyTesselIcon"));
    row->addWidget(ear_);
    ring_ = new ProgressRing(this);
    ring_->hide();
    row->addWidget(ring_);
    auto* texts = new QVBoxLayout;
    title_ = new QLabel(this);
    subtitle_ = new QLabel(this);
    subtitle_->setWordWrap(true);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    switch_ = new QCheckBox(this);
    switch_->setObjectName(QStringLiteral("HeyTesselSwitch"));
    row->addWidget(switch_);
    connect(switch_, &QCheckBox::clicked, this, guard([this](bool on) { flip(on); }, "wake tile"));
    if (tessel_) watch(tessel_.data());
    hide();
    markNeedsRebuild();
}

QString HeyTesselTile::title() const {
    return QStringLiteral("\"Hey ") + (tessel_ ? tessel_->name() : QString()) + u'"';
}

QString HeyTesselTile::subtitle() const {
    HeyTessel* hey = HeyTessel::active();
    if (!hey || !tessel_) return {};
    const QString name = tessel_->name();
    switch (hey->state()) {
    case HeyState::off:
        if (hey->message()) return *hey->message();
        return QStringLiteral("Say \"Hey ") + name +
               QStringLiteral("\" while Quillbrook is open, and ask. It listens on this computer only: nothing leaves "
                              "it until it hears its name, and never during a test. A ") +
               QString::number(HeyTessel::kDownloadMb) + QStringLiteral(" MB download the first time.");
    case HeyState::downloading:
        return QStringLiteral("Downloading the listener: ") + QString::number(std::lround(hey->progress() * 100)) +
               QStringLiteral("% of ") + QString::number(HeyTessel::kDownloadMb) + QStringLiteral(" MB");
    case HeyState::starting: return QStringLiteral("Starting…");
    case HeyState::listening:
        return QStringLiteral("Listening for \"Hey ") + name + QStringLiteral("\" while Quillbrook is open");
    case HeyState::paused: return QStringLiteral("Resting during tests and while you talk");
    case HeyState::failed: return hey->message() ? *hey->message() : QStringLiteral("It could not start. Try again.");
    }
    return {};
}

bool HeyTesselTile::subtitleRed() const {
    HeyTessel* hey = HeyTessel::active();
    return hey && hey->message().has_value();
}

bool HeyTesselTile::showsProgress() const {
    HeyTessel* hey = HeyTessel::active();
    return hey && hey->state() == HeyState::downloading;
}

bool HeyTesselTile::earListening() const {
    HeyTessel* hey = HeyTessel::active();
    return hey && hey->state() == HeyState::listening;
}

void HeyTesselTile::rebuild() {
    HeyTessel* hey = HeyTessel::active();
    DeskPrefs* prefs = PrefsScope::maybeOf(this);
    const bool shown = tessel_ && hey && hey->offered() && tessel_->available();
    setVisible(shown);
    if (!shown) return;
    if (watched_ != hey) {
        watched_ = hey;
        watch(hey);
    }
    title_->setText(title());
    subtitle_->setText(subtitle());
    subtitle_->setStyleSheet(subtitleRed() ? QStringLiteral("color: #C62828;") : QString());
    ring_->setVisible(showsProgress());
    ear_->setVisible(!showsProgress());
    static_cast<ProgressRing*>(ring_)->setValue(hey->progress());
    ear_->setName(earListening() ? QStringLiteral("hearing") : QStringLiteral("hearing_disabled"));
    ear_->setColor(earListening() ? QColor(0x25, 0x63, 0xEB) : QColor(0x8A, 0x8F, 0x98));
    switch_->setChecked(prefs && prefs->heyTessel());
    // Usable during a download too: switching off there leaves it off.
    switch_->setEnabled(true);
}

void HeyTesselTile::flip(bool on) {
    HeyTessel* hey = HeyTessel::active();
    if (!hey) {
        markNeedsRebuild();
        return;
    }
    if (DeskPrefs* prefs = PrefsScope::maybeRead(this)) prefs->update({.heyTessel = on});
    spawn(on ? hey->enable() : hey->disable(), "wake tile switch");
    markNeedsRebuild();
}

} // namespace qb
