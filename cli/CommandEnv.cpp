/*
 * Ties a command to its word base: the path comes from --base or else from locate_base, and the
 * first request fixes which base is kept.
 */
#include "cli/CommandEnv.h"

#include "base/BaseLocation.h"
#include "cli/CliOptions.h"

namespace litomer::cli {

// grammar_ takes the member, not the parameter, which has been moved from; exe_path_ is declared
// before it and so is set first.
CommandEnv::CommandEnv(std::string exe_path, CliStreams& io)
    : exe_path_(std::move(exe_path)), io_(io), grammar_(exe_path_) {}

std::string CommandEnv::base_path(const CliOptions& options) const {
    return options.base ? *options.base : locate_base(exe_path_);
}

OpenBase& CommandEnv::base(const CliOptions& options) {
    // Options count only on the first call: a later --base does not change the base already made.
    if (!base_) base_ = std::make_unique<OpenBase>(base_path(options));
    return *base_;
}

}  // namespace litomer::cli
