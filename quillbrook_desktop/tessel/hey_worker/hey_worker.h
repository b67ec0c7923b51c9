#pragma once

#include <QString>

#include <cstdio>
#include <memory>

namespace qb {

// The one native buffer the recogniser is fed from: 16000 bytes at first,
// replaced by one of exactly a longer chunk's length when such a chunk
// comes, and never shrunk.
class NativeAudioBuffer {
public:
    static constexpr qsizetype kInitial = 16000;
    NativeAudioBuffer();
    // Makes room for `length` bytes.
    void fit(qsizetype length);
    char* data() const { return data_.get(); }
    qsizetype capacity() const { return capacity_; }

private:
    std::unique_ptr<char[]> data_;
    qsizetype capacity_ = 0;
};

// The wake-phrase worker: loads "lib/libvosk.so" of `dir` and the model in
// "model" of `dir`, then answers on `out` with one JSON line, {"ready":true}
// or {"error":text}. After "ready" it reads commands from `in` until "stop"
// or the end of the input:
//   "pcm <n>\n" and n bytes of 16-bit mono PCM at 16 kHz: fed to the
//       recogniser; an utterance that ended holding the wake phrase sends
//       {"wake":the words after it,"greeting":text or null};
//   "reset\n": the partly heard utterance is dropped;
//   "stop\n": the recogniser is freed and the worker ends.
// The model is never freed: it goes with the process. Returns the exit code
// (0 after "stop" or the end of the input, 1 when loading failed).
int runHeyWorker(const QString& dir, std::FILE* in, std::FILE* out);

} // namespace qb
