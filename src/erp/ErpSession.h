#pragma once

#include "erp/ErpInterface.h"

#include <functional>
#include <memory>

// The ERP session frame every caller follows:
//   bool run = false;
//   auto kernel = KernelCreate(run);          // failure: message shown, run = true
//   auto sirket = SirketCreate(kernel.get(), subeKodu);   // failure: message shown, null
//   ... documents inside a transaction of the company connection ...
//   SirketClose(sirket); KernelClose(kernel);
// ErpSession does the same with the closing in its destructor.

using ErpKernelFactory = std::function<std::unique_ptr<IKernel>()>;

// Installs the factory KernelCreate uses; answers the previous one. Without
// one, KernelCreate builds an EmbeddedErp on the data module's company
// connection when that is an embedded database.
ErpKernelFactory setErpKernelFactory(ErpKernelFactory factory);

// Creates the kernel. On failure shows "NetopenX ayarları bulunamıyor..." +
// the error text (warning), sets ARun and answers null.
std::unique_ptr<IKernel> KernelCreate(bool &ARun);

// Opens the company session for the branch with the session's company
// (Properties().AktarimSirketi) and ERP user (ProgramUser().MerkantUser /
// MerkantPassword). On failure shows "Netsis Hata : " + the error text
// (warning) and answers null. A null kernel answers null without a message.
std::unique_ptr<ISirket> SirketCreate(IKernel *AKernel, int ASubeKodu);
std::unique_ptr<ISirket> SirketCreate(
    IKernel *AKernel, int ASubeKodu, const QString &sirket, const QString &kullanici, const QString &sifre);

// Close and drop; nothing happens for an empty reference. Errors are ignored.
void SirketClose(std::unique_ptr<ISirket> &ASirket);
void KernelClose(std::unique_ptr<IKernel> &AKernel);

// The branch's condition-pricing flag (TBLSFATUPRM.C_YEDEK16 = "E"), read
// through a new SQL runner of the session.
bool KosulluFiyatSube(IKernel &kernel, ISirket &sirket, int subeKodu);

// The statement with the runner's short table names replaced by the
// company's tables: SIPATRA -> TBLSIPATRA, STHAR -> TBLSTHAR (whole words
// outside quoted text and bracketed names only).
QString MapErpTableNames(const QString &sql);

// Kernel and company session for one operation; closes both when it goes.
class ErpSession
{
public:
    explicit ErpSession(int subeKodu);
    ErpSession(int subeKodu, const QString &sirket, const QString &kullanici, const QString &sifre);
    ~ErpSession();
    ErpSession(const ErpSession &) = delete;
    ErpSession &operator=(const ErpSession &) = delete;

    // The kernel could not be created: stop silently (the message was shown).
    bool stopped() const { return m_run; }
    // Kernel and company session are both open.
    bool isOpen() const { return m_kernel && m_sirket; }
    // Raise ErpError when the session is not open.
    IKernel &kernel();
    ISirket &sirket();
    void close();

private:
    bool m_run = false;
    std::unique_ptr<IKernel> m_kernel;
    std::unique_ptr<ISirket> m_sirket;
};
