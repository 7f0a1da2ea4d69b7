// The question bank: the work activities of QUINTAV.DAT, each in one of the
// fourteen job areas, and the balanced random choice of a survey's questions.
#pragma once

#include "survey/model/random.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace survey {

// The bank's file, in the program's directory (programDirectory).
constexpr const char* kQuestionBankFile = "QUINTAV.DAT";

// The folders the bank is looked for in, in order, each ending with its
// separator: the program's own (the build tree, a copied disk), then the
// installed data folder ../share/quintavera/ beside it.
std::vector<std::string> questionBankPlaces(const std::string& programDirectory);
// The first of those that holds the bank; the program's own when none does.
std::string questionBankDirectory(const std::string& programDirectory);

constexpr int kJobAreas = 14;
constexpr int kAnswerChoices = 5;

// Display names of job areas 1..14, at index number - 1.
extern const std::array<const char*, kJobAreas> jobAreaNames;
// Labels of answers 1..5, at index answer - 1.
extern const std::array<const char*, kAnswerChoices> answerLabels;

class Question {
  public:
    Question(std::string text, std::int16_t weight, std::int16_t jobArea)
        : text_(std::move(text)), weight_(weight), jobArea_(jobArea) {}
    Question(const Question&) = delete;
    Question& operator=(const Question&) = delete;

    const std::string& text() const { return text_; }
    std::int16_t weight() const { return weight_; }
    std::int16_t jobArea() const { return jobArea_; } // 1..14
    // 0 while not part of the running survey, else its 1-based position.
    std::int16_t position() const { return position_; }
    void setPosition(std::int16_t position) { position_ = position; }

  private:
    std::string text_;
    std::int16_t weight_;
    std::int16_t jobArea_;
    std::int16_t position_ = 0;
};

class QuestionBank {
  public:
    static constexpr int kCapacity = 200;
    static constexpr std::size_t kTextLimit = 179;  // characters of a text line
    static constexpr std::size_t kNumberLimit = 34; // characters of a number line

    QuestionBank() = default;
    // Loads directory + fileName (the name is appended as it is), line by
    // line, up to the 200th question, the end of the file or a read error.
    // A file that is missing, not a regular file (a device, a FIFO, a
    // folder) or has a wrong header gives an empty bank.
    QuestionBank(std::string_view directory, std::string_view fileName);
    QuestionBank(const QuestionBank&) = delete;
    QuestionBank& operator=(const QuestionBank&) = delete;

    // Reads a bank from the file's contents (what the constructor does with
    // the file); questions already held are kept.
    void load(std::string_view contents);

    std::int16_t count() const { return static_cast<std::int16_t>(questions_.size()); }
    Question& at(int index) { return *questions_[static_cast<std::size_t>(index)]; }
    const Question& at(int index) const { return *questions_[static_cast<std::size_t>(index)]; }

    // The first question at that position, or null.
    Question* findAtPosition(std::int16_t position);
    // The question for a survey position of a survey of surveyLength
    // questions: the one already drawn for it, else a new one drawn at random
    // among the job areas still short of their share. Null when none is left.
    Question* pickQuestion(std::int16_t position, std::int16_t surveyLength, RandomSource& random);

    // Where the lines come from: the file or the contents given to load.
    class LineSource {
      public:
        virtual ~LineSource() = default;
        // True at the end, and after a read error.
        virtual bool atEnd() = 0;
        // The next line without its line end, cut to `limit` characters;
        // empty at the end.
        virtual std::string readLine(std::size_t limit) = 0;
    };

  private:
    void load(LineSource& lines);

    std::vector<std::unique_ptr<Question>> questions_;
};

// The "%i" conversion of a line, as a 16-bit signed value: decimal,
// hexadecimal after 0x, octal after a leading 0. False (and 0) when the line
// holds no number.
bool convertNumber(std::string_view line, std::int16_t& value);

// Whether a signature line holds every letter of QUINTAVERA.
bool signatureMatches(std::string_view line);

} // namespace survey
