#include "survey/model/question_bank.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace survey {

const std::array<const char*, kJobAreas> jobAreaNames = {
    "SCIENCE PROFESSIONAL",
    "SCIENCE SKILLED",
    "TECHNICAL PROFESSIONAL",
    "TECHNICAL SKILLED",
    "OUTDOOR",
    "BUSINESS PROFESSIONAL",
    "BUSINESS SKILLED",
    "CLERICAL",
    "LINGUISTIC PROFESSIONAL",
    "LINGUISTIC SKILLED",
    "AESTHETIC PROFESSIONAL",
    "AESTHETIC SKILLED",
    "SERVICE PROFESSIONAL",
    "SERVICE SKILLED",
};

const std::array<const char*, kAnswerChoices> answerLabels = {
    "Like Strongly",      "Like Moderately",  "Unsure, or No Opinion",
    "Dislike Moderately", "Dislike Strongly",
};

namespace {

// Line-by-line reading as text mode does it: a line ends at a line feed and
// loses the carriage return before it. A line longer than the limit keeps
// its first `limit` characters; the rest of it is dropped so that the lines
// after it are still read in step.
class MemoryLines : public QuestionBank::LineSource {
  public:
    explicit MemoryLines(std::string_view data) : data_(data) {}
    bool atEnd() override { return pos_ >= data_.size(); }

    std::string readLine(std::size_t limit) override {
        std::size_t end = data_.find('\n', pos_);
        const bool terminated = end != std::string_view::npos;
        if (!terminated) end = data_.size();
        std::size_t length = end - pos_;
        if (terminated && length > 0 && data_[end - 1] == '\r') --length;
        std::string line(data_.substr(pos_, length < limit ? length : limit));
        pos_ = terminated ? end + 1 : end;
        return line;
    }

  private:
    std::string_view data_;
    std::size_t pos_ = 0;
};

// The same reading from a file, a character at a time through the stream's
// buffer: a line never holds more than its limit and a carriage return,
// however long it is in the file.
class FileLines : public QuestionBank::LineSource {
  public:
    explicit FileLines(std::FILE* file) : file_(file) {}

    bool atEnd() override {
        if (ended_) return true;
        const int c = std::getc(file_);
        if (c == EOF) {
            ended_ = true;
            return true;
        }
        std::ungetc(c, file_);
        return false;
    }

    std::string readLine(std::size_t limit) override {
        std::string line;
        line.reserve(limit + 1);
        bool lastWasCr = false, terminated = false;
        std::size_t length = 0; // of the whole line in the file
        while (!ended_) {
            const int c = std::getc(file_);
            // A read error ends the file where it happened.
            if (c == EOF) {
                ended_ = true;
                break;
            }
            if (c == '\n') {
                terminated = true;
                break;
            }
            if (line.size() <= limit) line.push_back(static_cast<char>(c));
            lastWasCr = c == '\r';
            ++length;
        }
        if (terminated && lastWasCr) --length;
        line.resize(length < limit ? length : limit);
        return line;
    }

  private:
    std::FILE* file_;
    bool ended_ = false;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The file, opened for reading only when it is a regular file. Opened
// without waiting, so that a FIFO of that name cannot hold the program up,
// and checked on the descriptor itself, so that it cannot change between
// the check and the reading.
std::unique_ptr<std::FILE, FileCloser> openRegularFile(const std::string& path) {
#ifdef _WIN32
    // Opening waits for nothing on Windows; the descriptor stays our own.
    const int fd = ::open(path.c_str(), O_RDONLY | O_BINARY | O_NOINHERIT);
#else
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
#endif
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) ::close(fd);
    return std::unique_ptr<std::FILE, FileCloser>(file);
}

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

} // namespace

bool convertNumber(std::string_view line, std::int16_t& value) {
    value = 0;
    std::size_t i = 0;
    while (i < line.size() && isSpace(line[i]))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
    int base = 10;
    if (i < line.size() && line[i] == '0') {
        base = 8;
        if (i + 2 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'X') &&
            digitValue(line[i + 2]) < 16) {
            base = 16;
            i += 2;
        }
    }
    // Unsigned arithmetic wraps; the value is then taken modulo 2^16 as a
    // 16-bit conversion stores it.
    std::uint32_t magnitude = 0;
    std::size_t digits = 0;
    for (; i < line.size() && digitValue(line[i]) < base; ++i, ++digits)
        magnitude = magnitude * static_cast<std::uint32_t>(base) +
                    static_cast<std::uint32_t>(digitValue(line[i]));
    if (digits == 0) return false;
    if (negative) magnitude = 0u - magnitude;
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(magnitude));
    return true;
}

bool signatureMatches(std::string_view line) {
    constexpr std::string_view word = "QUINTAVERA";
    std::size_t found = 0;
    while (found < word.size() && line.find(word[found]) != std::string_view::npos)
        ++found;
    return found == word.size();
}

std::vector<std::string> questionBankPlaces(const std::string& programDirectory) {
    return {programDirectory, programDirectory + "../share/quintavera/"};
}

std::string questionBankDirectory(const std::string& programDirectory) {
    for (const std::string& place : questionBankPlaces(programDirectory)) {
        struct stat st {};
        if (::stat((place + kQuestionBankFile).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return place;
    }
    return programDirectory;
}

QuestionBank::QuestionBank(std::string_view directory, std::string_view fileName) {
    std::string path(directory);
    path += fileName;
    auto file = openRegularFile(path);
    if (!file) return;
    FileLines lines(file.get());
    load(lines);
}

void QuestionBank::load(std::string_view contents) {
    MemoryLines lines(contents);
    load(lines);
}

void QuestionBank::load(LineSource& reader) {
    if (!signatureMatches(reader.readLine(kTextLimit))) return;
    // A number line without a number reads as 0, here and in the records.
    std::int16_t format = 0, revision = 0;
    convertNumber(reader.readLine(kNumberLimit), format);
    if (format != 1) return;
    convertNumber(reader.readLine(kNumberLimit), revision);
    if (revision != 0) return;

    while (!reader.atEnd() && count() < kCapacity) {
        std::string text = reader.readLine(kTextLimit);
        if (text.empty()) continue;
        std::int16_t weight = 0, jobArea = 0;
        convertNumber(reader.readLine(kNumberLimit), weight);
        convertNumber(reader.readLine(kNumberLimit), jobArea);
        // Every per-area table has 14 entries: a record of another area
        // would index past them.
        if (jobArea < 1 || jobArea > kJobAreas) continue;
        questions_.push_back(std::make_unique<Question>(std::move(text), weight, jobArea));
    }
}

Question* QuestionBank::findAtPosition(std::int16_t position) {
    for (auto& q : questions_)
        if (q->position() == position) return q.get();
    return nullptr;
}

Question* QuestionBank::pickQuestion(std::int16_t position, std::int16_t surveyLength,
                                     RandomSource& random) {
    // Position 0 marks the questions not drawn yet; it is no survey position.
    if (position < 1 || questions_.empty()) return nullptr;
    if (Question* drawn = findAtPosition(position)) return drawn;

    const int quota = surveyLength / kJobAreas;
    int spare = surveyLength % kJobAreas;
    std::array<int, kJobAreas> drawnPerArea{};
    for (const auto& q : questions_)
        if (q->position() != 0) ++drawnPerArea[static_cast<std::size_t>(q->jobArea() - 1)];
    for (int c : drawnPerArea)
        if (c > quota) --spare;

    std::size_t i = static_cast<std::size_t>(randomBelow(random, count()));
    int wraps = 0;
    for (;;) {
        Question& q = *questions_[i];
        const int c = drawnPerArea[static_cast<std::size_t>(q.jobArea() - 1)];
        if (q.position() == 0 && c != quota + 1 && (c < quota || spare > 0)) {
            q.setPosition(position);
            return &q;
        }
        if (++i == questions_.size()) {
            i = 0;
            if (++wraps == 2) return nullptr;
        }
    }
}

} // namespace survey
