// The runtime's own binary formatter on the progress graph, so tests can compare our codec with it.
// Built by the tests with mcs into the build folder as Assembly-CSharp.exe, so that the library
// name in its streams is the one the game writes.
//
//   write OUT        reads dump lines on stdin, builds the graph as the game does, serializes it
//   dump IN          deserializes IN and prints one dump line per entry
//   rewrite IN OUT   deserializes IN and serializes the same graph to OUT
//   shared OUT       writes a graph whose entries share one string and one int list
//   bench IN N       N in-memory serializations and N deserializations of IN's graph
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class GameData
{
    public List<GameData.LevelProgress> allLevelData = new List<GameData.LevelProgress>();

    [Serializable]
    public class LevelProgress
    {
        public string id;
        public bool wasCompleted;
        public int objectivesCount;
        public List<int> itemObjective;
    }
}

public static class ProgressHelper
{
    static GameData ParseLines(TextReader input)
    {
        var data = new GameData();
        string line;
        while ((line = input.ReadLine()) != null)
        {
            if (line.Length == 0) continue;
            // The id may hold '|'; the three fields after it never do.
            int c = line.LastIndexOf('|');
            int b = line.LastIndexOf('|', c - 1);
            int a = line.LastIndexOf('|', b - 1);
            var entry = new GameData.LevelProgress();
            string id = line.Substring(0, a);
            entry.id = id == "null" ? null : id;
            entry.wasCompleted = line.Substring(a + 1, b - a - 1) == "1";
            entry.objectivesCount = int.Parse(line.Substring(b + 1, c - b - 1));
            string items = line.Substring(c + 1);
            if (items != "-")
            {
                entry.itemObjective = new List<int>();
                if (items.Length > 0)
                    foreach (string v in items.Split(',')) entry.itemObjective.Add(int.Parse(v));
            }
            data.allLevelData.Add(entry);
        }
        return data;
    }

    static string Dump(GameData data)
    {
        var sb = new StringBuilder();
        foreach (var e in data.allLevelData)
        {
            sb.Append(e.id ?? "null").Append('|').Append(e.wasCompleted ? "1" : "0").Append('|')
              .Append(e.objectivesCount).Append('|');
            if (e.itemObjective == null) sb.Append('-');
            else sb.Append(string.Join(",", e.itemObjective));
            sb.Append('\n');
        }
        return sb.ToString();
    }

    static GameData Read(string path)
    {
        using (var f = File.OpenRead(path)) return (GameData)new BinaryFormatter().Deserialize(f);
    }

    static void Write(string path, GameData data)
    {
        using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, data);
    }

    static int Main(string[] args)
    {
        try
        {
            switch (args[0])
            {
                case "write": Write(args[1], ParseLines(Console.In)); return 0;
                case "dump": Console.Out.Write(Dump(Read(args[1]))); return 0;
                case "rewrite": Write(args[2], Read(args[1])); return 0;
                case "shared":
                {
                    var data = new GameData();
                    var items = new List<int> { 2, 0 };
                    string id = "Shared_1_Classic";
                    for (int i = 0; i < 3; ++i)
                        data.allLevelData.Add(new GameData.LevelProgress { id = id, objectivesCount = 5, itemObjective = items });
                    data.allLevelData.Add(data.allLevelData[0]);
                    Write(args[1], data);
                    return 0;
                }
                case "bench":
                {
                    GameData data = Read(args[1]);
                    int n = int.Parse(args[2]);
                    var fmt = new BinaryFormatter();
                    var ms = new MemoryStream();
                    fmt.Serialize(ms, data);  // warm-up
                    fmt.Deserialize(new MemoryStream(ms.ToArray()));
                    var sw = Stopwatch.StartNew();
                    for (int i = 0; i < n; ++i) { ms.SetLength(0); fmt.Serialize(ms, data); }
                    double writeUs = sw.Elapsed.TotalMilliseconds * 1000.0 / n;
                    byte[] bytes = ms.ToArray();
                    sw.Restart();
                    for (int i = 0; i < n; ++i) fmt.Deserialize(new MemoryStream(bytes));
                    double readUs = sw.Elapsed.TotalMilliseconds * 1000.0 / n;
                    Console.WriteLine("write_us " + writeUs.ToString("F1", System.Globalization.CultureInfo.InvariantCulture));
                    Console.WriteLine("read_us " + readUs.ToString("F1", System.Globalization.CultureInfo.InvariantCulture));
                    return 0;
                }
            }
            Console.Error.WriteLine("unknown command " + args[0]);
            return 2;
        }
        catch (Exception e)
        {
            Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }
}
