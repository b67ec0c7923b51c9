#pragma once

namespace qb::test {

class FakeService;

// The demo's assistant: a small canned "/tessel/" service. It is available,
// offers suggestions, answers a question about the mole with worked
// mathematics and anything else with a short reply, and speaks its replies
// as generated tones. Call once the service listens.
void installDemoTessel(FakeService& service);

} // namespace qb::test
