#pragma once
// Content and user errors are collected, never thrown: whoever loads a file gets
// defaults for what was broken and a list of what was wrong, each naming the file
// and the JSON path of the field ("/parts/3/emptyMass").

#include <string>
#include <vector>

namespace engine {

struct ContentError {
    std::string file;    ///< content file, as given to the loader
    std::string path;    ///< JSON pointer of the offending field, "" for the whole file
    std::string message; ///< what is wrong, in plain words

    /// "file:path: message", the form every report prints.
    std::string ToString() const;
};

class ErrorReport {
public:
    void Add(std::string file, std::string path, std::string message);
    void Append(const ErrorReport& other);

    bool Empty() const { return errors_.empty(); }
    size_t Count() const { return errors_.size(); }
    const std::vector<ContentError>& Errors() const { return errors_; }

    /// True when some error's text contains the fragment (for tests and tools).
    bool Contains(const std::string& fragment) const;

    /// One line per error.
    std::string ToString() const;
    /// Every error on one line, "; " between them: for a message that goes inside another.
    std::string ToLine() const;

private:
    std::vector<ContentError> errors_;
};

} // namespace engine
