// The failure kinds: the only class tree of the system. A failure carries its
// kind (the class), a message, an input/output code for EInOutError, and where
// it arose: the location and up to 16 callers, innermost first.
#pragma once
#include <cstdint>
#include <string>

constexpr int MAX_APPELANTS = 16;

class Exception {
 public:
  explicit Exception(std::string MESSAGE) : Message(std::move(MESSAGE)) {}
  // Moved, never copied, into the thrown object: a message longer than the
  // string's own buffer ("Invalid filename") would need memory to be copied,
  // and a refusal there would escape the raise. The declared destructor
  // would otherwise leave copying as the only way.
  Exception(Exception&&) noexcept = default;
  Exception(const Exception&) = default;
  Exception& operator=(Exception&&) noexcept = default;
  Exception& operator=(const Exception&) = default;
  virtual ~Exception() = default;
  virtual const char* NOM() const { return "Exception"; }

  std::string Message;           // "Out of memory" fits the short-string buffer: copying it needs no memory
  int32_t Code = 0;              // EInOutError only
  uintptr_t Lieu = 0;            // location: return address or faulting point
  uintptr_t Appelants[MAX_APPELANTS] = {};
  int32_t NbAppelants = 0;
};

#define VEC_GENRE(NOM_, BASE_)                                   \
  class NOM_ : public BASE_ {                                    \
   public:                                                       \
    using BASE_::BASE_;                                          \
    const char* NOM() const override { return #NOM_; }           \
  };

VEC_GENRE(EInOutError, Exception)
VEC_GENRE(EConvertError, Exception)
VEC_GENRE(EHeapMemoryError, Exception)
VEC_GENRE(EOutOfMemory, EHeapMemoryError)
VEC_GENRE(EExternal, Exception)
VEC_GENRE(EIntError, EExternal)
VEC_GENRE(ERangeError, EIntError)
VEC_GENRE(EMathError, EExternal)
VEC_GENRE(EInvalidOp, EMathError)
VEC_GENRE(EZeroDivide, EMathError)
VEC_GENRE(EOverflow, EMathError)
VEC_GENRE(EUnderflow, EMathError)

#undef VEC_GENRE
