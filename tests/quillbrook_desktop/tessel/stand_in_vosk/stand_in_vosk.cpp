// A stand-in for the speech library with the seven functions the wake
// worker binds. What it "hears" is scripted by "script.txt" in the model
// folder, one line each:
//   fail            the model does not load (a null model)
//   hang            loading the model never ends
//   <bytes> <text>  an utterance that ends, with <text>, once that many bytes
//                   have been accepted since the last utterance or reset
// Every call it takes is appended to "calls.log" in the model folder
// ("accept <length>", "reset", "free"), so tests can see what the worker did.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <string>

namespace {

struct Model {
    std::string folder;
    std::deque<std::pair<long, std::string>> utterances;
};

struct Recognizer {
    Model* model;
    long heard = 0;
    std::string result;
};

void log(const Model& model, const std::string& line) {
    std::ofstream out(model.folder + "/calls.log", std::ios::app);
    out << line << '\n';
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + '"';
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void vosk_set_log_level(int) {}

__attribute__((visibility("default"))) void* vosk_model_new(const char* path) {
    struct stat info {};
    if (stat((std::string(path) + "/am").c_str(), &info) != 0) return nullptr;
    auto* model = new Model{path, {}};
    std::ifstream script(model->folder + "/script.txt");
    for (std::string line; std::getline(script, line);) {
        if (line == "fail") {
            delete model;
            return nullptr;
        }
        if (line == "hang")
            for (;;) pause();
        const auto space = line.find(' ');
        if (space == std::string::npos) continue;
        model->utterances.emplace_back(std::stol(line.substr(0, space)), line.substr(space + 1));
    }
    return model;
}

__attribute__((visibility("default"))) void* vosk_recognizer_new(void* model, float) {
    return new Recognizer{static_cast<Model*>(model)};
}

__attribute__((visibility("default"))) int vosk_recognizer_accept_waveform(void* handle, const char*, int length) {
    auto* rec = static_cast<Recognizer*>(handle);
    log(*rec->model, "accept " + std::to_string(length));
    rec->heard += length;
    auto& next = rec->model->utterances;
    if (next.empty() || rec->heard < next.front().first) return 0;
    rec->result = "{\"text\" : " + quoted(next.front().second) + "}";
    next.pop_front();
    rec->heard = 0;
    return 1;
}

__attribute__((visibility("default"))) const char* vosk_recognizer_result(void* handle) {
    return static_cast<Recognizer*>(handle)->result.c_str();
}

__attribute__((visibility("default"))) void vosk_recognizer_reset(void* handle) {
    auto* rec = static_cast<Recognizer*>(handle);
    log(*rec->model, "reset");
    rec->heard = 0;
}

__attribute__((visibility("default"))) void vosk_recognizer_free(void* handle) {
    auto* rec = static_cast<Recognizer*>(handle);
    log(*rec->model, "free");
    delete rec;
}

} // extern "C"
