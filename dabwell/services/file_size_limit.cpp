/*
 * Makes the whole process ignore SIGXFSZ, so an oversized write returns an error.
 */
#include "services/file_size_limit.h"

#include <csignal>

namespace FileSizeLimit {
void failWritesInsteadOfStopping()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
} // namespace FileSizeLimit
