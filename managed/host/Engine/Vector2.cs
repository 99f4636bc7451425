namespace Engine
{
    // A 2-float vector, as host values such as a fade range reach interpreted code.
    public struct Vector2
    {
        public float x;
        public float y;

        public Vector2(float r_x, float r_y)
        {
            x = r_x;
            y = r_y;
        }
    }
}
