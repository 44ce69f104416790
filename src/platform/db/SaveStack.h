#pragma once

#include <QString>

namespace db {

/// Whether the engine still holds the transaction the connection opened.
enum class EngineTransaction {
    Usable,  ///< open and able to commit
    Lost,    ///< ended (or spoilt) by the engine after a failure
    Unknown, ///< the engine cannot be asked
};

/// How an engine speaks each step of a save (its backend says it).
class SaveSteps
{
public:
    virtual void begin() = 0;
    virtual void commit() = 0;
    /// Rolls the whole transaction back; nothing to do when the engine has
    /// already ended it.
    virtual void rollback() = 0;
    virtual void savePoint(const QString &name) = 0;
    virtual void releaseSavePoint(const QString &name) = 0;
    virtual void rollbackToSavePoint(const QString &name) = 0;
    /// Asked after a statement of a transaction failed.
    virtual EngineTransaction engineTransaction() = 0;
    virtual bool isOpen() const = 0;

protected:
    ~SaveSteps() = default;
};

/// The saves open on an engine, one series for the connection's saves and
/// a stand-in procedure's own: the outermost begins the engine's
/// transaction, each one inside it a save point named for its depth. A
/// failure inside the save is noted for the save's state (lost()), then
/// goes on to the caller.
class SaveStack
{
public:
    explicit SaveStack(SaveSteps &steps) : m_steps(steps) {}
    SaveStack(const SaveStack &) = delete;
    SaveStack &operator=(const SaveStack &) = delete;

    void begin();
    void commit();
    /// The outermost save, whose BEGIN and COMMIT ride inside one request
    /// the engine is sent (a whole save of one batch): open while the
    /// request runs, with nothing sent for either step; a request that
    /// fails leaves it open for rollback().
    void beginCarried();
    void commitCarried();
    /// Undoes the innermost save: the whole transaction when it is the
    /// outermost, else back to its save point (nothing to do when the
    /// engine has ended the save already: the outermost rollback ends it).
    void rollback();

    /// How deep the saves go: the connection's transaction and save points
    /// and a stand-in procedure's own.
    int depth() const { return m_depth; }
    bool inSave() const { return m_depth > 0; }
    /// A statement of the open save failed, and the engine ended (or
    /// spoilt) the save for it: it can only be rolled back.
    bool lost() const { return m_lost; }
    /// The save is lost for a fault the engine did not answer itself (a
    /// connection found gone, a COMMIT given up on).
    void lose()
    {
        if (inSave())
            m_lost = true;
    }
    /// Asks the engine, after a failure inside the save, whether the save
    /// is still usable.
    void noteFailure();
    /// The engine's connection was taken up again: no save is open on it.
    void reset() { setDepth(0); }

private:
    void setDepth(int depth);

    SaveSteps &m_steps;
    int m_depth = 0;
    bool m_lost = false;
};

} // namespace db
