#pragma once
// What a save of the configuration came to: written, or the errno of the reason it was not.
// The type is [[nodiscard]], so that no save's result is dropped without the compiler saying so:
// a failure that nobody hears of loses the user's settings without a word.
#include <cerrno>
#include <string>

class [[nodiscard]] SaveResult {
public:
    static SaveResult Saved() { return SaveResult(0); }
    // A failure for the reason error (an errno value); EIO when it names none, so that a failure
    // never reads as a success.
    static SaveResult Failed(int error) { return SaveResult(error != 0 ? error : EIO); }
    // A failure for the reason that errno holds now.
    static SaveResult FailedWithErrno() { return Failed(errno); }

    bool saved() const { return error_ == 0; }
    explicit operator bool() const { return saved(); }
    int error() const { return error_; }  // 0 when saved
    // The reason in words (strerror); empty when saved.
    std::string Reason() const;

private:
    explicit SaveResult(int error) : error_(error) {}

    int error_;
};

// For the end of the program, where no window is left to say it: a save that failed is said in
// one line on standard error, naming what was not saved, the file and the reason, e.g.
//   tarvikrm: kann die Konfiguration nicht speichern: /home/u/tarvikrm.INI: No space left on device
// what is the German noun phrase, marked UI_TEXT_NOOP("SaveResult", "die Konfiguration") and said
// in the user's language (platform/os/ui_text.h). A save that succeeded says nothing.
void SayWhenNotSaved(const SaveResult& result, const char* what, const std::string& path);
