#include "text/TextStore.h"

#include "text/History.h"

namespace pellomar {

// The window pool is chained; markers and block marks start cleared.
TextStore::TextStore(std::size_t budget) : heap(budget) {
  for (EditWindow& record : windowRecords) {
    record.next = WindowPool;
    WindowPool = &record;
  }
}

// The history's records go before the heap; the lines it keeps go with it.
TextStore::~TextStore() = default;

}  // namespace pellomar
