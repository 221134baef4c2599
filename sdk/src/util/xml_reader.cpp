// The event reader of network XML documents over expat (see velmora/util/xml_reader.h).
#include "velmora/util/xml_reader.h"

#include <expat.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <new>

namespace velmora::xml {

namespace {

// --- The parser's memory ---
// expat's allocation functions take no context: the budget of the reading on this thread is found
// through a thread-local pointer, set for the whole life of the parser (creation to release).

struct MemoryBudget {
  std::size_t limit = 0;
  std::size_t used = 0;
};

thread_local MemoryBudget* currentBudget = nullptr;

// Each block carries its size in front, so that a release gives back what was taken.
constexpr std::size_t header = alignof(std::max_align_t);

void* budgetedMalloc(std::size_t size) {
  MemoryBudget* budget = currentBudget;
  if (!budget || size > budget->limit - budget->used) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(size + header));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  budget->used += size;
  return block + header;
}

void budgetedFree(void* pointer) {
  if (!pointer) return;
  auto* block = static_cast<unsigned char*>(pointer) - header;
  std::size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  if (currentBudget) currentBudget->used -= size;
  std::free(block);
}

void* budgetedRealloc(void* pointer, std::size_t size) {
  if (!pointer) return budgetedMalloc(size);
  MemoryBudget* budget = currentBudget;
  if (!budget) return nullptr;
  auto* block = static_cast<unsigned char*>(pointer) - header;
  std::size_t before = 0;
  std::memcpy(&before, block, sizeof before);
  if (size > before && size - before > budget->limit - budget->used) return nullptr;
  auto* moved = static_cast<unsigned char*>(std::realloc(block, size + header));
  if (!moved) return nullptr;
  std::memcpy(moved, &size, sizeof size);
  budget->used = budget->used - before + size;
  return moved + header;
}

// What the reader keeps of a document's declarations is counted in the same budget.
template <typename T>
struct BudgetedAllocator {
  using value_type = T;
  BudgetedAllocator() = default;
  template <typename U>
  BudgetedAllocator(const BudgetedAllocator<U>&) {}
  T* allocate(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
    void* block = budgetedMalloc(count * sizeof(T));
    if (!block) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* pointer, std::size_t) { budgetedFree(pointer); }
  friend bool operator==(const BudgetedAllocator&, const BudgetedAllocator&) { return true; }
};

using BudgetedString = std::basic_string<char, std::char_traits<char>, BudgetedAllocator<char>>;
// An ordered map: the names come from the document, and no ordering of them makes it slow.
using DeclarationCounts = std::map<BudgetedString, std::size_t, std::less<>,
                                   BudgetedAllocator<std::pair<const BudgetedString, std::size_t>>>;

class BudgetScope {
 public:
  explicit BudgetScope(MemoryBudget& budget) : before_(currentBudget) { currentBudget = &budget; }
  ~BudgetScope() { currentBudget = before_; }
  BudgetScope(const BudgetScope&) = delete;
  BudgetScope& operator=(const BudgetScope&) = delete;

 private:
  MemoryBudget* before_;
};

// --- Text ---

// Characters, not bytes: each character of a document takes at least one byte in every encoding,
// so a document that uses no entity and no attribute default never hands over more characters than
// it has bytes.
std::size_t characters(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}
std::size_t characters(const char* text) { return characters(std::string_view(text)); }

// The first `count` characters of the UTF-8 text.
std::string_view leading(std::string_view utf8, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i)
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && seen++ == count) return utf8.substr(0, i);
  return utf8;
}

// QChar::isSpace: tab to carriage return, the space separators, line and paragraph separators, next
// line.
bool isSpace(char32_t c) {
  if (c == 0x20 || (c >= 0x09 && c <= 0x0D)) return true;
  if (c < 0x80) return false;
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

// Whether the UTF-8 text (as the parser hands it over: whole, valid characters) is only white space.
bool onlySpace(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t c = lead;
    std::size_t length = 1;
    if (lead >= 0xF0) {
      c = lead & 0x07;
      length = 4;
    } else if (lead >= 0xE0) {
      c = lead & 0x0F;
      length = 3;
    } else if (lead >= 0xC0) {
      c = lead & 0x1F;
      length = 2;
    }
    if (i + length > utf8.size()) return false;
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    if (!isSpace(c)) return false;
    i += length;
  }
  return true;
}

// --- Reading ---

std::string memoryRefusal(const Limits& limits) {
  return "document takes more than " + std::to_string(limits.maxParserMemory) + " bytes of memory to read";
}

class Reading {
 public:
  Reading(XML_Parser parser, Handler& handler, const Limits& limits)
      : parser_(parser), handler_(handler), limits_(limits) {
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &Reading::onStart, &Reading::onEnd);
    XML_SetCharacterDataHandler(parser, &Reading::onText);
    XML_SetCdataSectionHandler(parser, &Reading::onCdataStart, &Reading::onCdataEnd);
    XML_SetCommentHandler(parser, &Reading::onComment);
    XML_SetProcessingInstructionHandler(parser, &Reading::onInstruction);
    XML_SetAttlistDeclHandler(parser, &Reading::onAttributeDeclaration);
    XML_SetNotStandaloneHandler(parser, &Reading::onNotStandalone);
    XML_SetSkippedEntityHandler(parser, &Reading::onSkippedEntity);
  }

  bool stopped() const { return stopped_; }
  const std::string& refusal() const { return refusal_; }
  std::exception_ptr failure() const { return failure_; }
  std::vector<std::string> notes() const {
    std::vector<std::string> notes = notes_;
    if (notesLeftOut_ > 0)
      notes.push_back(std::to_string(notesLeftOut_) + " more references to undeclared entities skipped");
    return notes;
  }

 private:
  static Reading& of(void* data) { return *static_cast<Reading*>(data); }

  // Runs a step of the handler; a step after a stop is dropped (the parser may still report an
  // event or two after it was asked to stop).
  template <typename Step>
  void guarded(Step step) {
    if (stopped_) return;
    try {
      step();
    } catch (...) {
      failure_ = std::current_exception();
      stop();
    }
  }

  void stop() {
    stopped_ = true;
    XML_StopParser(parser_, XML_FALSE);
  }
  void refuse(std::string reason) {
    refusal_ = std::move(reason);
    stop();
  }
  // False, and the reading refused, once what was handed over passes the size bound.
  bool deliver(std::size_t count) {
    delivered_ += count;
    if (delivered_ <= limits_.maxBytes) return true;
    refuse("document expands to more than " + std::to_string(limits_.maxBytes) + " bytes");
    return false;
  }

  // Room for one more line before the last, which may have to give the number left out.
  bool roomForNote() const { return notes_.size() + 1 < Outcome::maxNotes; }

  // Markup ends a run of text: white space held back for it is dropped.
  void markup() {
    heldSpace_.clear();
    runHasText_ = false;
  }

  static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    Reading& self = of(data);
    self.guarded([&] {
      self.markup();
      if (++self.depth_ > self.limits_.maxDepth) {
        self.refuse("document nests deeper than " + std::to_string(self.limits_.maxDepth) + " levels");
        return;
      }
      // The parser has just walked the attributes declared for this element. (The steps of the
      // tag that passes the bound are done already: no more than one element's declarations.)
      if (!self.declared_.empty()) {
        const auto found = self.declared_.find(std::string_view(name));
        if (found != self.declared_.end()) {
          self.declaredSteps_ += found->second;
          if (self.declaredSteps_ > self.limits_.maxDeclaredAttributeSteps) {
            self.refuse("document's start tags walk more than " +
                        std::to_string(self.limits_.maxDeclaredAttributeSteps) + " declared attributes");
            return;
          }
        }
      }
      std::size_t count = characters(name);
      std::size_t pairs = 0;
      for (; attributes[2 * pairs]; ++pairs)
        count += characters(attributes[2 * pairs]) + characters(attributes[2 * pairs + 1]);
      if (!self.deliver(count)) return;
      self.handler_.startElement(self.depth_, name, Attributes(attributes, pairs));
    });
  }

  static void XMLCALL onEnd(void* data, const XML_Char* name) {
    Reading& self = of(data);
    self.guarded([&] {
      self.markup();
      if (!self.deliver(characters(name))) return;
      self.handler_.endElement(self.depth_--, name);
    });
  }

  static void XMLCALL onText(void* data, const XML_Char* text, int length) {
    Reading& self = of(data);
    self.guarded([&] {
      const std::string_view piece(text, std::size_t(length));
      if (!self.deliver(characters(piece))) return;
      if (self.inCdata_ || self.runHasText_) {
        self.handler_.text(piece);
      } else if (onlySpace(piece)) {
        self.heldSpace_.append(piece);
      } else {
        self.runHasText_ = true;
        if (!self.heldSpace_.empty()) {
          self.handler_.text(self.heldSpace_);
          self.heldSpace_.clear();
        }
        self.handler_.text(piece);
      }
    });
  }

  static void XMLCALL onCdataStart(void* data) {
    Reading& self = of(data);
    self.guarded([&] {
      self.markup();
      self.inCdata_ = true;
    });
  }

  static void XMLCALL onCdataEnd(void* data) {
    Reading& self = of(data);
    self.guarded([&] {
      self.inCdata_ = false;
      self.markup();
    });
  }

  static void XMLCALL onComment(void* data, const XML_Char* text) {
    Reading& self = of(data);
    self.guarded([&] {
      self.markup();
      self.deliver(characters(text));
    });
  }

  static void XMLCALL onInstruction(void* data, const XML_Char* target, const XML_Char* text) {
    Reading& self = of(data);
    self.guarded([&] {
      self.markup();
      self.deliver(characters(target) + characters(text));
    });
  }

  // Each declaration the parser reports, repeats included, is one it keeps for the element (a
  // repeated one with a default is dropped by the parser and counted here all the same).
  static void XMLCALL onAttributeDeclaration(void* data, const XML_Char* element, const XML_Char*, const XML_Char*,
                                             const XML_Char*, int) {
    Reading& self = of(data);
    if (self.stopped_) return;
    try {
      const std::string_view name(element);
      auto found = self.declared_.find(name);
      if (found == self.declared_.end())
        found = self.declared_.emplace(BudgetedString(name.data(), name.size()), 0).first;
      ++found->second;
    } catch (const std::bad_alloc&) {
      self.refuse(memoryRefusal(self.limits_));
    }
  }

  // Called at each parameter-entity reference (and for an external subset) of a document that is
  // not declared standalone; the parser goes on without the declarations that follow.
  static int XMLCALL onNotStandalone(void* data) {
    Reading& self = of(data);
    if (!self.declarationsSkipped_) {
      self.declarationsSkipped_ = true;
      // Always the first line: a parameter-entity reference comes before any text.
      if (self.roomForNote()) self.notes_.push_back("declarations after a parameter-entity reference are not read");
    }
    return 1;  // read on
  }

  static void XMLCALL onSkippedEntity(void* data, const XML_Char* name, int parameterEntity) {
    Reading& self = of(data);
    if (self.stopped_ || parameterEntity) return;
    if (self.roomForNote())
      self.notes_.push_back("skipped a reference to an undeclared entity: &" + std::string(leading(name, 64)) + ";");
    else
      ++self.notesLeftOut_;
  }

  XML_Parser parser_;
  Handler& handler_;
  const Limits& limits_;
  int depth_ = 0;
  std::size_t delivered_ = 0;
  std::string heldSpace_;
  bool runHasText_ = false;
  bool inCdata_ = false;
  bool stopped_ = false;
  std::string refusal_;
  std::exception_ptr failure_;
  DeclarationCounts declared_;
  std::size_t declaredSteps_ = 0;
  bool declarationsSkipped_ = false;
  std::vector<std::string> notes_;
  std::size_t notesLeftOut_ = 0;
};

}  // namespace

std::optional<std::string_view> Attributes::find(std::string_view name) const {
  for (std::size_t i = 0; i < count_; ++i)
    if (name == pairs_[2 * i]) return std::string_view(pairs_[2 * i + 1]);
  return std::nullopt;
}

Outcome read(std::string_view document, Input input, Handler& handler, const Limits& limits) {
  using Status = Outcome::Status;
  if (document.size() > limits.maxBytes || document.size() > std::size_t(std::numeric_limits<int>::max()))
    return {Status::Refused, "document of " + std::to_string(document.size()) + " bytes is larger than " +
                                 std::to_string(limits.maxBytes) + " bytes",
            {}};

  // The parser takes a document that begins with a UTF-16 byte-order mark or with a zero byte as
  // UTF-16 whatever it is told: as UTF-8 text such a beginning is no XML.
  if (input == Input::Utf8 && document.size() >= 2 &&
      (document[0] == '\0' || document[1] == '\0' || document.substr(0, 2) == "\xFE\xFF" ||
       document.substr(0, 2) == "\xFF\xFE"))
    return {Status::Unreadable, "document is not readable XML (line 1, column 1: not UTF-8 text)", {}};

  MemoryBudget budget{limits.maxParserMemory, 0};
  const BudgetScope scope(budget);
  const XML_Memory_Handling_Suite memory{&budgetedMalloc, &budgetedRealloc, &budgetedFree};
  const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(
      XML_ParserCreate_MM(input == Input::Utf8 ? "UTF-8" : nullptr, &memory, nullptr), &XML_ParserFree);
  if (!parser) return {Status::Refused, memoryRefusal(limits), {}};

  // No parameter entity and no external entity is ever read. The amplification limit starts to
  // count at the size bound, so a small document may expand to no more than that.
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetBillionLaughsAttackProtectionActivationThreshold(parser.get(), limits.maxBytes);
  XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser.get(), 2.0f);

  Reading reading(parser.get(), handler, limits);
  // One call with the whole document: the parser never rescans a token that spans two calls.
  const XML_Status status = XML_Parse(parser.get(), document.data(), int(document.size()), XML_TRUE);
  if (reading.failure()) std::rethrow_exception(reading.failure());
  if (!reading.refusal().empty()) return {Status::Refused, reading.refusal(), reading.notes()};
  if (status == XML_STATUS_OK) return {Status::Read, {}, reading.notes()};
  switch (const XML_Error error = XML_GetErrorCode(parser.get())) {
    case XML_ERROR_AMPLIFICATION_LIMIT_BREACH:
      return {Status::Refused, "document expands to more than " + std::to_string(limits.maxBytes) + " bytes",
              reading.notes()};
    case XML_ERROR_NO_MEMORY:
      return {Status::Refused, memoryRefusal(limits), reading.notes()};
    default:
      return {Status::Unreadable, "document is not readable XML (line " +
                                      std::to_string(XML_GetCurrentLineNumber(parser.get())) + ", column " +
                                      std::to_string(XML_GetCurrentColumnNumber(parser.get()) + 1) + ": " +
                                      XML_ErrorString(error) + ")",
              reading.notes()};
  }
}

}  // namespace velmora::xml
