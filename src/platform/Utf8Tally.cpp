#include "platform/Utf8Tally.h"

#include <cstring>

#include "platform/Unicode.h"

// (PELLOMAR_SCALAR_UTF8 builds the count byte by byte only, for a check of it.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(PELLOMAR_SCALAR_UTF8)
#include <immintrin.h>
#define PELLOMAR_UTF8_AVX2 1
#endif

namespace pellomar {

namespace {

// The bytes of the character a byte begins: 1 for ASCII, 2 to 4 for a lead
// byte the strict decoder may take, 0 for any other byte.
std::size_t SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The count byte by byte, for bytes that hold an invalid one.
void CountBytes(const uint8_t* bytes, std::size_t count, int64_t& characters, int64_t& invalid) {
  std::size_t at = 0;
  while (at < count) {
    // ASCII a word at a time.
    while (at + 8 <= count) {
      uint64_t word;
      std::memcpy(&word, bytes + at, 8);
      if ((word & 0x8080808080808080ull) != 0) break;
      at += 8;
    }
    while (at < count && bytes[at] < 0x80) ++at;
    if (at >= count) break;
    // The common characters of two and three bytes inline (leads that
    // allow no overlong form and no surrogate); the rest decoded.
    const uint8_t lead = bytes[at];
    if (lead >= 0xC2 && lead <= 0xDF && at + 1 < count && (bytes[at + 1] & 0xC0) == 0x80) {
      ++characters;
      at += 2;
      continue;
    }
    if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && at + 2 < count &&
        (bytes[at + 1] & 0xC0) == 0x80 && (bytes[at + 2] & 0xC0) == 0x80) {
      ++characters;
      at += 3;
      continue;
    }
    char32_t cp = 0;
    const int n = DecodeUtf8(bytes + at, count - at, cp);
    if (n == 0) {
      ++invalid;
      ++at;
    } else {
      ++characters;
      at += static_cast<std::size_t>(n);
    }
  }
}

#ifdef PELLOMAR_UTF8_AVX2

// The functions from here to HasAvx2 are compiled for processors with AVX2;
// they run only on one that has it.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,popcnt")
#endif

// Flags of the faults a pair of bytes can show.
constexpr uint8_t TooShort = 1 << 0;   // a lead not followed by a continuation
constexpr uint8_t TooLong = 1 << 1;    // a continuation after ASCII
constexpr uint8_t Overlong3 = 1 << 2;  // E0 80..9F
constexpr uint8_t TooLarge = 1 << 3;   // beyond U+10FFFF
constexpr uint8_t Surrogate = 1 << 4;  // ED A0..BF
constexpr uint8_t Overlong2 = 1 << 5;  // C0, C1
constexpr uint8_t TooLarge1000 = 1 << 6;
constexpr uint8_t Overlong4 = 1 << 6;  // F0 80..8F
constexpr uint8_t TwoContinuations = 1 << 7;
constexpr uint8_t Carry = TooShort | TooLong | TwoContinuations;
constexpr uint8_t Large = Carry | TooLarge | TooLarge1000;
constexpr uint8_t Cont8 =
    TooLong | Overlong2 | TwoContinuations | Overlong3 | TooLarge1000 | Overlong4;
constexpr uint8_t Cont9 = TooLong | Overlong2 | TwoContinuations | Overlong3 | TooLarge;
constexpr uint8_t ContAB = TooLong | Overlong2 | TwoContinuations | Surrogate | TooLarge;

// The flags of a byte's high nibble as the first of a pair, of its low
// nibble as the first, and of its high nibble as the second.
alignas(16) constexpr uint8_t kFirstHigh[16] = {TooLong,
                                                TooLong,
                                                TooLong,
                                                TooLong,
                                                TooLong,
                                                TooLong,
                                                TooLong,
                                                TooLong,
                                                TwoContinuations,
                                                TwoContinuations,
                                                TwoContinuations,
                                                TwoContinuations,
                                                TooShort | Overlong2,
                                                TooShort,
                                                TooShort | Overlong3 | Surrogate,
                                                TooShort | TooLarge | TooLarge1000 | Overlong4};
alignas(16) constexpr uint8_t kFirstLow[16] = {Carry | Overlong3 | Overlong2 | Overlong4,
                                               Carry | Overlong2,
                                               Carry,
                                               Carry,
                                               Carry | TooLarge,
                                               Large,
                                               Large,
                                               Large,
                                               Large,
                                               Large,
                                               Large,
                                               Large,
                                               Large,
                                               Large | Surrogate,
                                               Large,
                                               Large};
alignas(16) constexpr uint8_t kSecondHigh[16] = {
    TooShort, TooShort, TooShort, TooShort, TooShort, TooShort, TooShort, TooShort,
    Cont8,    Cont9,    ContAB,   ContAB,   TooShort, TooShort, TooShort, TooShort};
// Subtracted from a block, what stays above zero is a lead in one of its
// last three bytes that wants more bytes than follow it.
alignas(32) constexpr uint8_t kUnfinished[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0xDF, 0xBF};

struct Avx2State {
  __m256i previous;
  __m256i error;
  __m256i unfinished;  // a character the last block left unfinished
  int64_t leads;
};

inline __m256i Table(const uint8_t* table) {
  return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(table)));
}

inline __m256i HighNibbles(__m256i v) {
  return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F));
}

// Each byte of a block beside the one n before it (of the block before, for
// its first n bytes).
template <int n>
inline __m256i Before(__m256i block, __m256i previous) {
  return _mm256_alignr_epi8(block, _mm256_permute2x128_si256(previous, block, 0x21), 16 - n);
}

inline void CheckBlock(Avx2State& s, __m256i block) {
  // No shortcut for a block of ASCII here: in text with a character beyond
  // ASCII every few words, which blocks are ASCII cannot be foreseen, and a
  // wrong guess costs more than the check. Runs of ASCII long enough to be
  // foreseen are passed over by 128 bytes at a time (ValidAvx2).
  const __m256i prev1 = Before<1>(block, s.previous);
  const __m256i firstHigh = _mm256_shuffle_epi8(Table(kFirstHigh), HighNibbles(prev1));
  const __m256i firstLow =
      _mm256_shuffle_epi8(Table(kFirstLow), _mm256_and_si256(prev1, _mm256_set1_epi8(0x0F)));
  const __m256i secondHigh = _mm256_shuffle_epi8(Table(kSecondHigh), HighNibbles(block));
  const __m256i pairs = _mm256_and_si256(_mm256_and_si256(firstHigh, firstLow), secondHigh);
  // A third or fourth byte of a character: two after a lead of three or
  // four bytes, three after one of four; there two continuations in a row
  // are right, and anything else is wrong.
  const __m256i third = _mm256_subs_epu8(Before<2>(block, s.previous), _mm256_set1_epi8(0x60));
  const __m256i fourth = _mm256_subs_epu8(Before<3>(block, s.previous), _mm256_set1_epi8(0x70));
  const __m256i expected =
      _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
  s.error = _mm256_or_si256(s.error, _mm256_xor_si256(expected, pairs));
  s.unfinished =
      _mm256_subs_epu8(block, _mm256_load_si256(reinterpret_cast<const __m256i*>(kUnfinished)));
  const __m256i leadBits = _mm256_set1_epi8(static_cast<char>(0xC0));
  const __m256i leads = _mm256_cmpeq_epi8(_mm256_and_si256(block, leadBits), leadBits);
  s.leads += __builtin_popcount(static_cast<unsigned>(_mm256_movemask_epi8(leads)));
  s.previous = block;
}

// Whether count bytes are valid UTF-8 with no character unfinished at their
// end, 32 at a time, with the number of lead bytes (those of 0C0h and above:
// one a character in valid UTF-8). Each byte is classed by its high nibble,
// and the byte before it by its high and its low nibble, through three
// tables of flags, one a kind of fault: a fault is where all three agree.
// The third and fourth bytes of a character, which those pairs cannot
// tell, are checked against the lead two and three bytes before.
bool ValidAvx2(const uint8_t* bytes, std::size_t count, int64_t& leads) {
  Avx2State s;
  s.previous = _mm256_setzero_si256();
  s.error = _mm256_setzero_si256();
  s.unfinished = _mm256_setzero_si256();
  s.leads = 0;
  std::size_t at = 0;
  for (; at + 128 <= count; at += 128) {
    const __m256i* group = reinterpret_cast<const __m256i*>(bytes + at);
    const __m256i a = _mm256_loadu_si256(group);
    const __m256i b = _mm256_loadu_si256(group + 1);
    const __m256i c = _mm256_loadu_si256(group + 2);
    const __m256i d = _mm256_loadu_si256(group + 3);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d));
    if (_mm256_movemask_epi8(any) == 0) {
      // 128 bytes of ASCII: only a character the bytes before left
      // unfinished is a fault.
      s.error = _mm256_or_si256(s.error, s.unfinished);
      s.unfinished = _mm256_setzero_si256();
      s.previous = d;
      continue;
    }
    CheckBlock(s, a);
    CheckBlock(s, b);
    CheckBlock(s, c);
    CheckBlock(s, d);
  }
  for (; at + 32 <= count; at += 32) {
    CheckBlock(s, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at)));
  }
  if (at < count) {
    // The last bytes, with zeros (ASCII) after them.
    alignas(32) uint8_t last[32] = {};
    std::memcpy(last, bytes + at, count - at);
    CheckBlock(s, _mm256_load_si256(reinterpret_cast<const __m256i*>(last)));
  }
  s.error = _mm256_or_si256(s.error, s.unfinished);
  leads = s.leads;
  return _mm256_testz_si256(s.error, s.error) != 0;
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return has;
}

#endif

}  // namespace

void Utf8Tally::CountWhole(const uint8_t* bytes, std::size_t count) {
  if (count == 0) return;
#ifdef PELLOMAR_UTF8_AVX2
  int64_t leads = 0;
  if (HasAvx2() && ValidAvx2(bytes, count, leads)) {
    characters_ += leads;
    return;
  }
#endif
  CountBytes(bytes, count, characters_, invalid_);
}

void Utf8Tally::Count(const uint8_t* bytes, std::size_t count) {
  std::size_t at = 0;
  if (carried_ > 0) {
    // The character the last piece left unfinished.
    const std::size_t wanted = SequenceLength(carry_[0]);
    while (static_cast<std::size_t>(carried_) < wanted && at < count &&
           (bytes[at] & 0xC0) == 0x80) {
      carry_[carried_++] = bytes[at++];
    }
    if (static_cast<std::size_t>(carried_) < wanted && at == count) return;
    char32_t cp = 0;
    if (static_cast<std::size_t>(carried_) == wanted &&
        DecodeUtf8(carry_, wanted, cp) == static_cast<int>(wanted)) {
      ++characters_;
    } else {
      invalid_ += carried_;  // the lead and each continuation after it
    }
    carried_ = 0;
  }
  // A character begun in the last three bytes and not finished waits for
  // the next piece.
  std::size_t end = count;
  for (std::size_t back = 1; back <= 3 && back <= count - at; ++back) {
    const uint8_t b = bytes[count - back];
    if ((b & 0xC0) == 0x80) continue;
    if (SequenceLength(b) > back) end = count - back;
    break;
  }
  CountWhole(bytes + at, end - at);
  for (std::size_t i = end; i < count; ++i) carry_[carried_++] = bytes[i];
}

}  // namespace pellomar
