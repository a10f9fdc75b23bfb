// Turns the bytes a terminal sends for its keys into PC keys.
//
// A PC key is one byte: a character or control code, or, for a key without a
// character, the byte 0 followed by the key's PC scan code. Terminals send
// such keys as escape sequences (ESC [ ... final, ESC O x, ESC [ [ x). The
// decoder is an explicit state machine fed one byte at a time with the time it
// arrived; a lone Esc is told from the start of a sequence by a quiet gap
// (EscTimeout) after it, so the caller also reports the passing of time
// through Tick.
//
// Where a sequence ends: after ESC [ the parameter bytes 0x30-0x3F and the
// intermediate bytes 0x20-0x2F (but "$") are collected; the sequence ends at
// the first byte 0x40-0x7E or "$" (rxvt's shift mark). ESC [ [ takes exactly
// one more byte (the Linux console's F1-F5). After ESC O, digits and ";" are
// collected; the sequence ends at the first other byte 0x40-0x7E. A control
// byte inside a sequence ends it unfinished: the sequence is dropped and the
// byte is taken as typed (an ESC then starts a new sequence). A sequence that
// is not known is dropped whole; a sequence cut off by the quiet gap is
// dropped too.
//
// Alt: terminals send Alt with a key as ESC followed by the key. An Esc
// followed within the gap by a letter or digit (or "-", "=") is Alt with it,
// in either case; ESC O and ESC [ that go no further (the gap, or a byte that
// cannot continue them, follows) are Alt-O and Esc then "[". An Esc followed within the gap by
// a key's sequence is that key with Alt, the PC's Alt keys: F1-F12 and the
// cursor and editing keys (with Ctrl already, Ctrl wins, as in xterm's
// modifier parameter). A key with no Alt form on the PC (Shift-Tab, the
// keypad's characters, Alt-O and the Alt letters themselves) comes as Esc then
// the key, as does an Esc followed by anything else (a control byte, Enter,
// punctuation, a second Esc, a character of the upper half): nothing typed is
// lost. An Esc before an unknown or cut-off sequence is dropped with it.
//
// Pastes: a terminal in bracketed-paste mode sends text pasted into it between
// ESC [ 2 0 0 ~ and ESC [ 2 0 1 ~. The bytes in between are taken as they
// are, with no key decoding (ESC, CR, LF, TAB and UTF-8 included), as one
// paste (one string, however many keys the editor can hold), which keeps its
// place among the keys: the keys decoded before it are read first; while it
// is next, HasKey is false until it is taken; the keys after it come
// afterwards. An Esc just before a paste is Esc. A paste whose end never
// comes ends at a quiet gap of the paste timeout (a second unless set: much
// longer than the Esc gap, so that a stalled link does not cut a paste short);
// the bytes after that are keys again. A paste longer than the paste limit
// (64 MiB unless set) keeps its first bytes up to the limit; the rest of it,
// to its end, is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/InputQueue.h"

namespace pellomar {

// PC scan codes of the keys without a character.
namespace scan {
inline constexpr uint8_t Up = 72, Down = 80, Left = 75, Right = 77, Home = 71, End = 79, PgUp = 73,
                         PgDn = 81, Ins = 82, Del = 83;
inline constexpr uint8_t F1 = 59;       // F1..F10: 59..68
inline constexpr uint8_t ShiftF1 = 84;  // Shift-F1..F10: 84..93
inline constexpr uint8_t CtrlF1 = 94;   // Ctrl-F1..F10: 94..103
inline constexpr uint8_t AltF1 = 104;   // Alt-F1..F10: 104..113
inline constexpr uint8_t F11 = 133, F12 = 134, ShiftF11 = 135, ShiftF12 = 136, CtrlF11 = 137,
                         CtrlF12 = 138, AltF11 = 139, AltF12 = 140;
inline constexpr uint8_t CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlPgDn = 118,
                         CtrlHome = 119, CtrlPgUp = 132, CtrlUp = 141, CtrlDown = 145,
                         CtrlIns = 146, CtrlDel = 147;
inline constexpr uint8_t AltHome = 151, AltUp = 152, AltPgUp = 153, AltLeft = 155, AltRight = 157,
                         AltEnd = 159, AltDown = 160, AltPgDn = 161, AltIns = 162, AltDel = 163;
inline constexpr uint8_t CtrlAt = 3;  // Ctrl-@ (the NUL byte) is 0 then 3
// A character typed that the PC character set lacks: no PC key has this
// code, so it is no command, and the line editor can tell that a character
// was typed that it cannot hold.
inline constexpr uint8_t NoPcCharacter = 255;
}  // namespace scan

// The PC scan code of Alt with a letter or digit (either case), or 0.
uint8_t AltScanCode(uint8_t ch);

class KeyDecoder {
 public:
  static constexpr uint64_t DefaultEscTimeout = 25;                        // milliseconds
  static constexpr uint64_t DefaultPasteTimeout = 1000;                    // milliseconds
  static constexpr std::size_t DefaultPasteLimit = std::size_t{64} << 20;  // bytes

  explicit KeyDecoder(uint64_t escTimeoutMs = DefaultEscTimeout,
                      uint64_t pasteTimeoutMs = DefaultPasteTimeout)
      : escTimeout_(escTimeoutMs), pasteTimeout_(pasteTimeoutMs) {}

  // The terminal's own string for a key (from its terminfo entry); it takes
  // precedence over the built-in sequences. Strings not starting with ESC, or
  // of fewer than two bytes, are ignored.
  void AddSequence(const std::string& bytes, uint8_t scanCode);

  // Whether the terminal's Backspace key sends DEL (127). Then DEL is given
  // as Backspace (8) and ^H as Ctrl-Backspace (127), as on the PC. Otherwise
  // both bytes pass unchanged. On by default.
  void SetBackspaceIsDel(bool on) { backspaceIsDel_ = on; }

  // Whether the terminal sends UTF-8: a multi-byte character then becomes the
  // PC character of the upper half with that glyph, or 0 then
  // scan::NoPcCharacter when there is none (see PcCharForUtf8Character).
  void SetUtf8Input(bool on) { utf8_ = on; }
  // With UTF-8 input: a character typed that has no PC character comes as a
  // paste of its UTF-8 bytes marked as typed (PasteIsTyped) instead of 0
  // then scan::NoPcCharacter. Off by default.
  void SetTypedCharacters(bool on) { typedCharacters_ = on; }

  // The most bytes a paste keeps.
  void SetPasteLimit(std::size_t bytes) { pasteLimit_ = bytes; }

  // One byte from the terminal, arriving at time nowMs.
  void Feed(uint8_t byte, uint64_t nowMs);
  void Feed(const std::string& bytes, uint64_t nowMs) {
    for (char c : bytes) Feed(static_cast<uint8_t>(c), nowMs);
  }
  // Time has passed: a sequence begun and quiet since EscTimeout ends, as
  // does a paste quiet since PasteTimeout.
  void Tick(uint64_t nowMs);

  // A key decoded before the next paste is waiting.
  bool HasKey() const { return input_.HasKey(); }
  uint8_t ReadKey() { return input_.ReadKey(); }  // only when HasKey()

  // A complete paste is next: every key decoded before it has been read.
  bool PasteWaiting() const { return input_.PasteWaiting(); }
  // Only when PasteWaiting(): its bytes as the terminal sent them.
  std::string TakePaste() { return input_.TakePaste(); }
  bool PasteIsTyped() const { return input_.PasteIsTyped(); }  // only when PasteWaiting()

  // Bytes are held waiting for the rest of a sequence or a paste; Tick at
  // Deadline() resolves them.
  bool Pending() const { return state_ != State::Ground; }
  uint64_t Deadline() const {
    return lastByteMs_ + (state_ == State::Paste ? pasteTimeout_ : escTimeout_);
  }

 private:
  enum class State { Ground, Esc, Csi, CsiBracket, Ss3, Utf8, Paste };

  void Ground(uint8_t byte);
  void Finish();   // a sequence is complete: look it up
  void Abandon();  // drop the pending bytes (and the Esc before them)
  // The pending sequence is the key (a scan code when extended, else a
  // character); an Esc before it makes it the key's Alt form, or is Esc.
  void Resolve(bool extended, uint8_t code);
  // The pending Esc (and the one before it) were the Esc key.
  void ResolveAsEsc();
  void EmitScan(uint8_t scanCode);
  void EmitByte(uint8_t byte);
  void PasteByte(uint8_t byte);
  void EndPaste();  // the paste collected is complete

  uint64_t escTimeout_;
  uint64_t pasteTimeout_;
  std::size_t pasteLimit_ = DefaultPasteLimit;
  bool backspaceIsDel_ = true;
  bool utf8_ = false;
  bool typedCharacters_ = false;
  State state_ = State::Ground;
  std::string pending_;     // the bytes of the sequence so far, ESC included
  bool altPrefix_ = false;  // an Esc came just before the pending sequence
  char32_t codePoint_ = 0;
  int utf8Left_ = 0;
  uint64_t lastByteMs_ = 0;
  std::map<std::string, uint8_t> added_;
  std::string paste_;  // the paste being collected
  InputQueue input_;   // keys and pastes decoded
};

}  // namespace pellomar
