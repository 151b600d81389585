#pragma once
// Base types and the root object of the run-time library.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

using Integer = std::int32_t;
using Cardinal = std::uint32_t;
using LongInt = std::int32_t;
using LongWord = std::uint32_t;
using SmallInt = std::int16_t;
using ShortInt = std::int8_t;
using Word = std::uint16_t;
using Byte = std::uint8_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using Boolean = bool;
using String = std::string; // UTF-8 text
using TDateTime = double;   // days since 1899-12-30, fraction = time of day

// The line break that TStrings writes and the texts of the system use.
inline constexpr const char* sLineBreak = "\n";

template <class T> class TWeak;

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject();

    // The class name as declared ("TStringList"), without namespace.
    virtual String ClassName() const;

    // Called by Free while the object is still whole, before the destructors.
    virtual void BeforeDestruction() {}

    // Frees the object. Components must be freed this way (or by their
    // owner) so that they can notify others while they are still whole.
    // For a pointer that may be null use FreeAndNil.
    //
    // Freeing runs code of others (a page's OnHide as its page control lets
    // it go, say), which may free the object again, or its owner or parent,
    // which free it in turn: a Free of an object whose Free is under way
    // does nothing, as that one deletes it. An owner or a parent that finds
    // such an object among its own lets it go instead (Freeing).
    void Free();
    // Whether a Free of this object is under way.
    bool Freeing() const { return FFreeing; }

    // Runs Call, which may run event handlers that free any object, and
    // answers whether this object and Others (null ones aside) still live
    // afterwards: false once the destruction of any of them began during
    // the call. One whose destruction had begun before the call is held
    // whole by the Free under way further up and does not count.
    //
    //   if (!Outlives([&] { DoChange(); }, Page)) return; // this or Page went
    template <class F, class... T> bool Outlives(F&& Call, const T*... Others) const;

protected:
    // Ends the weak references to the object (TWeak): its destruction
    // begins. Free calls it first; the destructor of a class whose objects
    // may also be deleted directly calls it before anything else.
    void EndWeakReferences();

private:
    template <class T> friend class TWeak;
    // Shared with the weak references to the object: true until its
    // destruction begins. Made when first asked for.
    const std::shared_ptr<bool>& LifeFlag() const;

    mutable std::shared_ptr<bool> FLives;
    bool FFreeing = false;
    bool FDestroying = false;
};

// A weak reference to an object: Get gives the object until its
// destruction begins (its Free starts), nullptr from then on, also when it
// was taken of an object already being destroyed. Any event handler may
// free any control: what is kept across a handler or a pass of the event
// loop (a walk's next step, a deferred free) is kept as a TWeak. GUI thread
// only.
template <class T> class TWeak {
public:
    TWeak() = default;
    TWeak(T* Object) : FObject(Object) {
        if (Object) FLives = static_cast<const TObject*>(Object)->LifeFlag();
    }
    T* Get() const { return FLives && *FLives ? FObject : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* FObject = nullptr;
    std::shared_ptr<const bool> FLives;
};

template <class F, class... T> bool TObject::Outlives(F&& Call, const T*... Others) const {
    const auto watch = [](const TObject* Object) {
        return Object && !Object->FDestroying ? std::shared_ptr<const bool>(Object->LifeFlag()) : nullptr;
    };
    const std::array<std::shared_ptr<const bool>, 1 + sizeof...(T)> watched{watch(this), watch(Others)...};
    std::forward<F>(Call)();
    for (const auto& lives : watched)
        if (lives && !*lives) return false;
    return true;
}

// Frees the object and sets the pointer to null.
template <class T> void FreeAndNil(T*& obj) {
    T* tmp = obj;
    obj = nullptr;
    if (tmp) tmp->Free();
}

using TNotifyEvent = std::function<void(TObject* Sender)>;

// The run-time pseudo-random generator: a 32-bit linear congruential
// generator (seed * 134775813 + 1), as the framework's.
extern std::uint32_t RandSeed;
// A value in [0, Range); 0 when Range <= 0.
Integer Random(Integer Range);
// Count values of Random(Range) into Values, the same as Count calls give
// one after another, at a fraction of their cost.
void RandomFill(Integer* Values, Integer Count, Integer Range);
// A value in [0, 1).
double Random();
// Seeds the generator from the wall clock.
void Randomize();

// The program's command line: ParamStr(0) is the program file's full path.
Integer ParamCount();
String ParamStr(Integer Index);
// Makes ParamStr(0), and so ProgramFolder, answer FileName as the program
// file (tests run a program's windows as if from another folder); ""
// restores the real one.
void SetProgramFileName(const String& FileName);
// The folder of the program file, with a trailing separator.
String ProgramFolder();
