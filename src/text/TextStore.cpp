#include "text/TextStore.h"

namespace pellomar {

// The window pool is chained; markers and block marks start cleared.
TextStore::TextStore(std::size_t budget) : heap(budget) {
  for (EditWindow& record : windowRecords) {
    record.next = WindowPool;
    WindowPool = &record;
  }
}

}  // namespace pellomar
