// The preview window's Save as PDF: a page range, a file chosen, and the lines of
// the range drawn exactly as the print command draws them on the printer, into a
// PDF file. A progress bar shows the pages and can cancel; a cancelled or failed
// save leaves no file behind, and an existing file is replaced only by a whole one.
#pragma once

namespace corv {

struct PrintRequest;

void runSavePdfCommand(PrintRequest &request);

} // namespace corv
