#pragma once
// The order file, which also holds the instrument list as its ticker block: the instrument list
// saves it after a change. The order book is the one implementation; Plugin wires it.
namespace zelvo {

class OrderFileSaver {
public:
    // Writes the file from the current state; answers the number of orders written. Never with
    // the state lock held: the file is written outside it.
    virtual int save() = 0;

protected:
    ~OrderFileSaver() = default;
};

}  // namespace zelvo
