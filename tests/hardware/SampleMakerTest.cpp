/*
 * Checks the pool that samples are made from by watching its live-sample and chunk counts. Each
 * test takes a snapshot first and compares against it, so samples or chunks left from earlier do
 * not matter. The tests cover the reference count of one sample, the growth and reuse of chunks
 * under many samples, and making and dropping on several threads at once.
 */
#include "SampleMaker.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(SampleMakerTest, ASampleCarriesItsRecordAndGoesBackWithItsLastReference) {
    const SamplePoolStats before = SamplePoolNow();
    StreamMessage record;
    record.m_sn = 7;
    record.m_l = 12.5f;
    record.m_ex = -3;
    StreamMessagePtr sample = MakeSample(record);
    EXPECT_EQ(*sample, record);
    EXPECT_EQ(sample.useCount(), 1);
    // This temporary sample dies at the end of the statement, so it does not appear in the live
    // count below.
    EXPECT_EQ(MakeSample()->m_mv, StreamMessage::kRecordKind) << "a fresh record";

    StreamMessagePtr shared = sample;
    EXPECT_EQ(sample.useCount(), 2);
    // Copying the pointer raises the use count to 2 but adds no sample, so the live count is up by
    // one only.
    EXPECT_EQ(SamplePoolNow().liveSamples, before.liveSamples + 1);
    sample.reset();
    EXPECT_EQ(shared->m_sn, 7) << "still held by the copy";
    shared.reset();
    EXPECT_EQ(SamplePoolNow().liveSamples, before.liveSamples);
}

TEST(SampleMakerTest, EmptiedChunksGoBackAndFreedSlotsAreReused) {
    const SamplePoolStats before = SamplePoolNow();
    std::vector<StreamMessagePtr> samples;
    for (std::int32_t index = 0; index < 50000; ++index) {
        StreamMessage record;
        // A distinct number in each record, so that two samples sharing a slot would be found when
        // the numbers are read back.
        record.m_ts = index;
        samples.push_back(MakeSample(record));
    }
    const SamplePoolStats full = SamplePoolNow();
    EXPECT_EQ(full.liveSamples, before.liveSamples + samples.size());
    // 50000 samples of 68 bytes take 3,400,000 bytes, or about 3.2 chunks of 1 MiB. Even when a
    // chunk with room was there before, at least three more are needed.
    EXPECT_GE(full.chunks, before.chunks + 3) << "more than one chunk's worth";
    EXPECT_LE(full.chunkBytes, full.liveSamples * 68 + 2 * (std::size_t{1} << 20))
        << "68 bytes a sample, and at most the room left in the chunks in use";
    for (std::int32_t index = 0; index < 50000; ++index)
        ASSERT_EQ(samples[static_cast<std::size_t>(index)]->m_ts, index) << "no two samples share a slot";

    // Every other sample dropped, then as many made again: the freed slots take them.
    for (std::size_t index = 0; index < samples.size(); index += 2)
        samples[index].reset();
    for (std::size_t index = 0; index < samples.size(); index += 2)
        samples[index] = MakeSample();
    // 25000 samples were dropped and 25000 made, so an unchanged chunk count means the freed slots
    // were enough.
    EXPECT_EQ(SamplePoolNow().chunks, full.chunks);

    samples.clear();
    const SamplePoolStats after = SamplePoolNow();
    EXPECT_EQ(after.liveSamples, before.liveSamples);
    // With no chunk before the test the limit is 1, otherwise it is the earlier number.
    EXPECT_LE(after.chunks, std::max<std::size_t>(before.chunks, 1)) << "the current chunk may stay";
}

TEST(SampleMakerTest, ThreadsMakeAndDropEachOthersSamples) {
    const SamplePoolStats before = SamplePoolNow();
    constexpr int kThreads = 4;
    constexpr int kSamples = 20000;
    // Sized before the threads start. Each maker then appends only to its own inner vector, so the
    // vectors need no lock and the pool is all that the makers contend for.
    std::vector<std::vector<StreamMessagePtr>> made(kThreads);
    {
        std::vector<std::thread> makers;
        for (int thread = 0; thread < kThreads; ++thread) {
            makers.emplace_back([&made, thread] {
                for (int index = 0; index < kSamples; ++index) {
                    StreamMessage record;
                    record.m_tn = thread;
                    record.m_ts = index;
                    made[static_cast<std::size_t>(thread)].push_back(MakeSample(record));
                    // Some die at once on the thread that made them.
                    if (index % 3 == 0)
                        MakeSample(record).reset();
                }
            });
        }
        for (std::thread& maker : makers)
            maker.join();
    }
    for (int thread = 0; thread < kThreads; ++thread) {
        for (int index = 0; index < kSamples; ++index) {
            const StreamMessage& record = *made[static_cast<std::size_t>(thread)][static_cast<std::size_t>(index)];
            // A slot given to two threads at once would show here as a foreign thread number or
            // index.
            ASSERT_EQ(record.m_tn, thread);
            ASSERT_EQ(record.m_ts, index);
        }
    }
    // Each thread drops the samples another thread made.
    std::vector<std::thread> droppers;
    // The shift by one wraps round, so thread 3 clears vector 0 and no two threads touch the same
    // vector.
    for (int thread = 0; thread < kThreads; ++thread)
        droppers.emplace_back([&made, thread] { made[static_cast<std::size_t>((thread + 1) % kThreads)].clear(); });
    for (std::thread& dropper : droppers)
        dropper.join();
    // Read after the joins, when both the samples dropped at once and the 80000 kept ones must
    // have gone back.
    EXPECT_EQ(SamplePoolNow().liveSamples, before.liveSamples);
}

} // namespace
