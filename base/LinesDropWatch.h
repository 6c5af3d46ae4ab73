// A watch over the word base's copy in memory, told before its lines are
// forgotten (the file read again, a failed write, a file found unreadable),
// while their texts can still be read.
#pragma once

namespace litomer {

class LinesDropWatch {
  public:
    virtual void before_drop() = 0;

  protected:
    ~LinesDropWatch() = default;
};

}  // namespace litomer
