#pragma once
// Puts the process-wide fields of the ads, analytics and the persistent holder
// back to their launch values: switches off, both unlock counters at 3, no holder.
void ResetAdsProcessState();
