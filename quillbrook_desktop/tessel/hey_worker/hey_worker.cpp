#include "quillbrook_desktop/tessel/hey_worker/hey_worker.h"

#include "quillbrook_desktop/tessel/hey_words.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>

#include <cstring>
#include <stdexcept>
#include <string>

namespace qb {

NativeAudioBuffer::NativeAudioBuffer() : data_(new char[kInitial]), capacity_(kInitial) {}

void NativeAudioBuffer::fit(qsizetype length) {
    if (length <= capacity_) return;
    data_.reset();
    data_.reset(new char[length]);
    capacity_ = length;
}

namespace {

using SetLogLevel = void (*)(int);
using ModelNew = void* (*)(const char*);
using RecognizerNew = void* (*)(void*, float);
using AcceptWaveform = int (*)(void*, const char*, int);
using RecognizerResult = const char* (*)(void*);
using RecognizerVoid = void (*)(void*);

struct Bindings {
    void* rec = nullptr;
    AcceptWaveform accept = nullptr;
    RecognizerResult result = nullptr;
    RecognizerVoid reset = nullptr;
    RecognizerVoid freeRec = nullptr;
};

void send(std::FILE* out, const QJsonObject& message) {
    const QByteArray line = QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), out);
    std::fflush(out);
}

template <class F>
F bind(QLibrary& library, const char* name) {
    auto* f = reinterpret_cast<F>(library.resolve(name));
    if (!f) throw std::runtime_error(std::string("the speech library has no ") + name);
    return f;
}

Bindings load(const QString& dir) {
    // Kept loaded for the life of the process: the model lives in it.
    auto* library = new QLibrary(dir + QStringLiteral("/lib/libvosk.so"));
    if (!library->load()) throw std::runtime_error(library->errorString().toStdString());
    bind<SetLogLevel>(*library, "vosk_set_log_level")(-1);
    const QByteArray modelPath = (dir + QStringLiteral("/model")).toUtf8();
    void* model = bind<ModelNew>(*library, "vosk_model_new")(modelPath.constData());
    if (!model) throw std::runtime_error("model");
    Bindings b;
    b.rec = bind<RecognizerNew>(*library, "vosk_recognizer_new")(model, 16000.0f);
    if (!b.rec) throw std::runtime_error("recognizer");
    b.accept = bind<AcceptWaveform>(*library, "vosk_recognizer_accept_waveform");
    b.result = bind<RecognizerResult>(*library, "vosk_recognizer_result");
    b.reset = bind<RecognizerVoid>(*library, "vosk_recognizer_reset");
    b.freeRec = bind<RecognizerVoid>(*library, "vosk_recognizer_free");
    return b;
}

// One command line without its end, or none at the end of the input.
bool readLine(std::FILE* in, std::string& line) {
    line.clear();
    for (int c; (c = std::fgetc(in)) != EOF;) {
        if (c == '\n') return true;
        if (line.size() > 64) return false; // not a command of ours
        line.push_back(char(c));
    }
    return false;
}

} // namespace

int runHeyWorker(const QString& dir, std::FILE* in, std::FILE* out) {
    Bindings b;
    try {
        b = load(dir);
    } catch (const std::exception& e) {
        send(out, {{QStringLiteral("error"), QString::fromUtf8(e.what())}});
        return 1;
    }
    send(out, {{QStringLiteral("ready"), true}});
    NativeAudioBuffer buffer;
    std::string line;
    while (readLine(in, line)) {
        if (line == "stop") break;
        if (line == "reset") {
            b.reset(b.rec);
            continue;
        }
        if (line.rfind("pcm ", 0) != 0) continue;
        const long long length = std::atoll(line.c_str() + 4);
        if (length <= 0 || length > 16 * 1024 * 1024) break; // a broken stream: stop listening
        buffer.fit(qsizetype(length));
        if (std::fread(buffer.data(), 1, size_t(length), in) != size_t(length)) break;
        if (b.accept(b.rec, buffer.data(), int(length)) != 1) continue;
        const char* result = b.result(b.rec);
        const QString text =
            result ? QJsonDocument::fromJson(QByteArray(result)).object().value(QStringLiteral("text")).toString() : QString();
        const auto heard = heyHeard(text);
        if (!heard) continue;
        const auto greeting = heyGreetingIn(text);
        send(out, {{QStringLiteral("wake"), *heard},
                   {QStringLiteral("greeting"), greeting ? QJsonValue(*greeting) : QJsonValue(QJsonValue::Null)}});
    }
    b.freeRec(b.rec);
    return 0;
}

} // namespace qb
