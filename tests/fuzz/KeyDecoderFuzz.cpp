// The key decoder on bytes as a terminal sends them: runs of key bytes, some
// typed slowly, quiet gaps, and bracketed pastes between them. Every byte is
// taken (nothing is left pending after a long gap), a scan code follows
// every 0, and each bracketed paste comes out whole, as one paste, cut only
// at the paste limit.
//
// The input is a list of parts, each a byte h and then h / 4 bytes: h % 4
// says whether they are keys fed at once (0), keys fed 30 ms apart (1), a
// paste (2), or a quiet gap of 10 ms for each (3). The first byte chooses the
// decoder's settings.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/Check.h"
#include "platform/KeyDecoder.h"

namespace {

using pellomar::fuzz::Check;

using pellomar::KeyDecoder;

// Every key and paste decoded so far; the pastes counted and the last kept.
struct Drained {
  std::size_t pastes = 0;
  std::size_t keys = 0;
  std::string last;
};

Drained Drain(KeyDecoder& decoder) {
  Drained d;
  for (;;) {
    while (decoder.HasKey()) {
      uint8_t key = decoder.ReadKey();
      ++d.keys;
      if (key == 0) {
        Check(decoder.HasKey(), "a 0 without its scan code");
        decoder.ReadKey();
      }
    }
    if (!decoder.PasteWaiting()) return d;
    d.last = decoder.TakePaste();
    ++d.pastes;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const uint8_t settings = data[0];
  KeyDecoder decoder;
  decoder.SetUtf8Input((settings & 1) != 0);
  decoder.SetBackspaceIsDel((settings & 2) != 0);
  const std::size_t limit = (settings & 4) != 0 ? 16 : KeyDecoder::DefaultPasteLimit;
  decoder.SetPasteLimit(limit);
  if ((settings & 8) != 0) {
    decoder.AddSequence("\x1b[11~", pellomar::scan::F1);
    decoder.AddSequence("\x1bOw", pellomar::scan::Home);
  }
  uint64_t now = 0;
  std::size_t fed = 0;
  std::size_t keys = 0;
  for (std::size_t at = 1; at < size;) {
    const uint8_t head = data[at++];
    std::size_t length = head / 4;
    if (length > size - at) length = size - at;
    const uint8_t* bytes = data + at;
    at += length;
    switch (head % 4) {
      case 0:
        for (std::size_t i = 0; i < length; ++i) decoder.Feed(bytes[i], now);
        fed += length;
        break;
      case 1:
        for (std::size_t i = 0; i < length; ++i) {
          decoder.Feed(bytes[i], now);
          now += 30;
          decoder.Tick(now);
        }
        fed += length;
        break;
      case 2: {
        // After a long gap whatever came before is resolved; the paste, its
        // end mark taken out of it, must come out as it was sent.
        now += 5000;
        decoder.Tick(now);
        keys += Drain(decoder).keys;
        Check(!decoder.Pending(), "bytes pending after a long gap");
        std::string paste(reinterpret_cast<const char*>(bytes), length);
        for (std::size_t end; (end = paste.find("\x1b[201~")) != std::string::npos;) {
          paste.erase(end + 5, 1);
        }
        decoder.Feed("\x1b[200~" + paste + "\x1b[201~", now);
        fed += paste.size() + 12;
        Drained d = Drain(decoder);
        Check(d.pastes == 1 && d.keys == 0, "a paste did not come out as one paste alone");
        Check(d.last == paste.substr(0, limit), "a paste came out changed");
        Check(!decoder.Pending(), "bytes pending after a paste");
        break;
      }
      default:
        now += 10 * length;
        decoder.Tick(now);
        break;
    }
    keys += Drain(decoder).keys;
  }
  now += 5000;
  decoder.Tick(now);
  keys += Drain(decoder).keys;
  Check(!decoder.Pending(), "bytes pending at the end");
  // Each byte gives at most two keys (an Esc before a key it is no Alt for).
  Check(keys <= 2 * fed + 2, "more keys than bytes could give");
  return 0;
}
